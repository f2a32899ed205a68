/*
 * Turns engine meshes, textures and model matrices into GL objects the renderer can draw with.
 * GpuCache uploads a mesh once per data version but sets no pointers for its instance slots;
 * InstanceStream::Bind later points those slots of the same vertex array into its own buffer. A
 * draw therefore needs Mesh, a Begin for the pass, Bind, and the draw call before the next Bind.
 * The frame number given to Mesh and Texture stamps the entry that Prune later judges. A GL
 * context must be current throughout, destructors included.
 */
#include "engine/render/GlResources.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {

// A name the linker dropped gives -1, which is cached too and which glUniform calls ignore. The
// cached values belong to one id, so clear them if the program is replaced.
GLint Program::Loc(const char* name) {
  auto it = locations.find(name);
  if (it != locations.end()) return it->second;
  GLint l = glGetUniformLocation(id, name);
  locations.emplace(name, l);
  return l;
}

void Target::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (isTexture && color) glDeleteTextures(1, &color);
  if (!isTexture && color) glDeleteRenderbuffers(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  *this = {};
}

// Leaves the new framebuffer bound. A target that failed keeps its GL names until the next Release
// or Make.
bool Target::Make(int w, int h, int wantSamples, bool texture, bool withDepth) {
  // Must run before isTexture changes: the old flag decides whether color is deleted as a texture
  // or as a renderbuffer.
  Release();
  width = w;
  height = h;
  isTexture = texture;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (texture) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  } else {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantSamples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // The driver may round the sample count up, so the real one is read back; texture targets keep
    // 0.
    GLint got = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
    samples = got;
  }
  if (withDepth) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth needs the same sample count as colour or the framebuffer is incomplete; 0 gives plain
    // storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, texture ? 0 : wantSamples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) Log::Error("renderer: cannot make a {}x{} render target with {} samples", w, h, wantSamples);
  return ok;
}

GpuCache::GpuCache() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them this texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

namespace {
void Free(const GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}
}  // namespace

GpuCache::~GpuCache() {
  for (auto& [_, m] : meshes_) Free(m);
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t.first);
  glDeleteTextures(1, &white_);
}

// A new entry has version ~0, so it goes on to the upload unless the mesh reports that very value.
// The returned reference survives later insertions, but not a Prune that erases the entry.
GpuMesh& GpuCache::Mesh(const engine::Mesh& mesh, int64_t frame) {
  GpuMesh& g = meshes_[mesh.Id()];
  g.lastUsed = frame;
  if (g.version == mesh.DataVersion()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // The vertex array records the attribute pointers and the index buffer binding, so it must be
  // bound before both are set.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
               mesh.Vertices().data(), GL_STATIC_DRAW);
  auto attribute = [](GLuint slot, GLint size, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  attribute(kPosition, 3, offsetof(Vertex, position));
  attribute(kNormal, 3, offsetof(Vertex, normal));
  attribute(kColor, 4, offsetof(Vertex, color));
  attribute(kUv, 2, offsetof(Vertex, uv));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  // Four model columns and three normal columns, advancing once per instance. This counts on the
  // normal slots following the model slots, as locations 3 to 9 do in the mesh vertex shader.
  for (GLuint a = 0; a < 7; ++a) {
    glEnableVertexAttribArray(kModel0 + a);
    glVertexAttribDivisor(kModel0 + a, 1);
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
  g.version = mesh.DataVersion();
  return g;
}

// Pixels are read on the first use of an id; later calls just refresh the frame stamp. The
// bindings are references, so glGenTextures writes straight into the map entry.
GLuint GpuCache::Texture(const engine::Texture* t, int64_t frame) {
  if (!t || t->Width() <= 0 || t->Height() <= 0) return white_;
  auto& [id, lastUsed] = textures_[t->Id()];
  lastUsed = frame;
  if (id) return id;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Image rows come top first; GL's first row is the bottom one.
  size_t row = static_cast<size_t>(t->Width()) * 4;
  std::vector<uint8_t> flipped(t->Pixels().size());
  // With a height of 4, row 0 of the copy comes from image row 3.
  for (int y = 0; y < t->Height(); ++y)
    std::copy_n(t->Pixels().data() + row * (t->Height() - 1 - y), row, flipped.data() + row * y);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Sampling an sRGB format returns linear colour, so shaders must not decode it again.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

// An entry last used at frame 100 survives the check at 240 (140 idle) and goes at 360 (260 idle).
// Drawing it again uploads it anew.
void GpuCache::Prune(int64_t frame) {
  constexpr int64_t kCheckEvery = 120, kUnusedFor = 240;
  if (frame % kCheckEvery != 0) return;
  std::erase_if(meshes_, [&](const auto& entry) {
    if (frame - entry.second.lastUsed <= kUnusedFor) return false;
    Free(entry.second);
    return true;
  });
  std::erase_if(textures_, [&](const auto& entry) {
    if (frame - entry.second.second <= kUnusedFor) return false;
    glDeleteTextures(1, &entry.second.first);
    return true;
  });
}

InstanceData InstanceData::From(const Matrix4x4& model) {
  InstanceData d;
  std::copy_n(&model[0][0], 16, d.model);
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 scales
  // the normal's x by 0.5. Lengths change, so the fragment shader normalises. The 3x3 part must be
  // invertible.
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
  std::copy_n(&n[0][0], 9, d.normal);
  return d;
}

InstanceStream::InstanceStream() { glGenBuffers(1, &buffer_); }
InstanceStream::~InstanceStream() { glDeleteBuffers(1, &buffer_); }

void InstanceStream::Begin(size_t count) {
  GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(InstanceData));
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Growth at least doubles: at 100 bytes per instance, going from 10 to 12 asks for 1200 bytes
  // and gets 2000.
  if (bytes > capacity_) capacity_ = std::max<GLsizeiptr>(bytes, capacity_ * 2);
  // Orphaning lets the driver hand out fresh memory instead of waiting for draws still queued.
  glBufferData(GL_ARRAY_BUFFER, std::max<GLsizeiptr>(capacity_, 1), nullptr, GL_STREAM_DRAW);
  offset_ = 0;
}

// Leaves the mesh's vertex array bound for the draw. The counts bound since Begin must not add up
// to more than it was given, or the write can run past the buffer.
void InstanceStream::Bind(const GpuMesh& mesh, const InstanceData* data, size_t count) {
  constexpr GLsizei stride = sizeof(InstanceData);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(InstanceData));
  glBufferSubData(GL_ARRAY_BUFFER, offset_, bytes, data);
  // ES 3.0 has no base instance, so the batch's start goes into the pointers. After three
  // instances it is byte 300.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset_ + c * 4 * sizeof(float)));
  // The normal columns follow the 16 model floats, at bytes 64, 76 and 88 of an instance.
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset_ + (16 + c * 3) * sizeof(float)));
  offset_ += bytes;
}

}  // namespace engine::gl
