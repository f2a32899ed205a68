/*
 * Turns a draw list into GL calls. Draw uploads the list's vertices and indices whole, then walks
 * the batches in order, and for each non-empty one binds a texture, sets uniforms and scissor, and
 * issues one indexed draw. Textures are mirrored in a table keyed by bitmap id, which Upload
 * refreshes by version and Prune thins out using the frame counter that Draw advances. One program
 * serves all batches, so material floats become uniforms of it. The GL context must be current in
 * the constructor, Draw and the destructor.
 */
#include "engine/ui/GlUiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

namespace engine::ui {

namespace {

// Maps pixels with the origin at the lower left to clip space: on a 1920 wide screen x = 480 gives
// 480 / 1920 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// An alpha bitmap arrives in the red channel only, so the mix turns it into white with alpha t.r:
// coverage 0.5 under a vertex alpha of 0.8 gives 0.4. GrayScale comes from the prelude that the
// constructor puts in front.
const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaTexture;
uniform float _GrayScale;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  t = mix(t, vec4(1.0, 1.0, 1.0, t.r), uAlphaTexture);
  vec4 c = t * vColor;
  // Interface colours stay in sRGB end to end (blending on encoded values, as phones do).
  c.rgb = GrayScale(c.rgb, _GrayScale);
  fragColor = c;
}
)";

constexpr int64_t kUnusedFramesBeforeRelease = 600;

}  // namespace

struct GlUiRenderer::Impl {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  GLint uScreen = -1, uTexture = -1, uAlphaTexture = -1;
  std::unordered_map<std::string, GLint> floatLocations;
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::set<std::string> reportedShaders;
  int64_t frame = 0;
  int drawCalls = 0;

  // Misses are cached as well: a name the program lacks keeps location -1 and is not looked up
  // again.
  GLint FloatLocation(const std::string& name) {
    auto it = floatLocations.find(name);
    if (it != floatLocations.end()) return it->second;
    GLint loc = glGetUniformLocation(program, name.c_str());
    floatLocations[name] = loc;
    return loc;
  }

  GLuint Upload(const Bitmap& constTexture) {
    // Taking the changed rows is bookkeeping of the upload, not a change of the picture.
    Bitmap& t = const_cast<Bitmap&>(constTexture);
    GpuTexture& g = textures[t.Id()];
    g.lastUsed = frame;
    // The id is tested too because a new entry has version 0, which could equal the bitmap's.
    // Returning here leaves the texture unbound, so Draw binds the returned id itself.
    if (g.id && g.version == t.Version()) return g.id;
    auto [fromRow, toRow] = t.TakeChangedRows();
    bool alpha = t.GetFormat() == Bitmap::Format::Alpha8;
    GLenum internal = alpha ? GL_R8 : GL_RGBA8, format = alpha ? GL_RED : GL_RGBA;
    if (!g.id) {
      glGenTextures(1, &g.id);
      glBindTexture(GL_TEXTURE_2D, g.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      glBindTexture(GL_TEXTURE_2D, g.id);
    }
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte format 5 pixels wide
    // would be read in steps of 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored bottom-up, as GL reads them.
    if (g.width == t.Width() && g.height == t.Height()) {
      // Only the rows that changed (a few glyphs), else the whole picture.
      if (toRow <= fromRow) {
        fromRow = 0;
        toRow = t.Height();
      }
      fromRow = std::clamp(fromRow, 0, t.Height());
      toRow = std::clamp(toRow, fromRow, t.Height());
      // For a one-byte bitmap 2048 wide with fromRow 100 and toRow 120, this skips 204800 bytes
      // and 20 rows are sent; toRow is exclusive.
      const uint8_t* rows = t.Pixels().data() + static_cast<size_t>(fromRow) * t.Width() * t.BytesPerPixel();
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fromRow, t.Width(), toRow - fromRow, format, GL_UNSIGNED_BYTE, rows);
    } else

      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), t.Width(), t.Height(), 0, format, GL_UNSIGNED_BYTE,
                   t.Pixels().data());
    g.width = t.Width();
    g.height = t.Height();
    g.version = t.Version();
    return g.id;
  }

  void Prune() {
    for (auto it = textures.begin(); it != textures.end();) {
      // A texture last used in frame 100 is deleted in frame 701, the first where the difference
      // exceeds 600.
      if (frame - it->second.lastUsed > kUnusedFramesBeforeRelease) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

GlUiRenderer::GlUiRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  std::string error;
  d.program = gl::BuildProgram({"UI/Default", kVertex, gl::Prelude("mediump") + kFragmentBody}, error);
  if (!d.program) {
    Log::Error("GlUiRenderer: the UI shader does not build: {}", error);
    return;
  }
  d.uScreen = glGetUniformLocation(d.program, "uScreen");
  d.uTexture = glGetUniformLocation(d.program, "uTexture");
  d.uAlphaTexture = glGetUniformLocation(d.program, "uAlphaTexture");
  glGenVertexArrays(1, &d.vao);
  glGenBuffers(1, &d.vbo);
  glGenBuffers(1, &d.ibo);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  // The index buffer binding is stored in the vertex array object, so it is made while that object
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, r)));
  glBindVertexArray(0);
}

// The buffer and program names are still zero when the constructor gave up on the shader, hence
// the tests.
GlUiRenderer::~GlUiRenderer() {
  Impl& d = *impl_;
  for (auto& [id, t] : d.textures) glDeleteTextures(1, &t.id);
  if (d.ibo) glDeleteBuffers(1, &d.ibo);
  if (d.vbo) glDeleteBuffers(1, &d.vbo);
  if (d.vao) glDeleteVertexArrays(1, &d.vao);
  if (d.program) glDeleteProgram(d.program);
}

bool GlUiRenderer::Ok() const { return impl_->program != 0; }
int GlUiRenderer::DrawCallsLastFrame() const { return impl_->drawCalls; }

void GlUiRenderer::Draw(const DrawList& list) {
  Impl& d = *impl_;
  ++d.frame;
  d.drawCalls = 0;
  if (!d.program || list.batches.empty() || list.screenWidth <= 0 || list.screenHeight <= 0) {
    d.Prune();
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, list.screenWidth, list.screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one so that an opaque target stays opaque: 0.5 over 1 gives 0.5
  // + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(d.program);
  glUniform2f(d.uScreen, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight));
  glUniform1i(d.uTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawVertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);

  const GLint grayLocation = d.FloatLocation("_GrayScale");
  for (const DrawBatch& b : list.batches) {
    if (b.indexCount == 0) continue;
    const Bitmap& tex = b.texture ? *b.texture : *Bitmap::White();
    glBindTexture(GL_TEXTURE_2D, d.Upload(tex));
    glUniform1f(d.uAlphaTexture, tex.GetFormat() == Bitmap::Format::Alpha8 ? 1.0f : 0.0f);
    // Properties the material does not set fall back to zero for every batch.
    glUniform1f(grayLocation, 0.0f);
    if (b.material) {
      // insert() reports true only the first time a name goes in, so the warning appears once per
      // shader, not each frame.
      if (b.material->shader() != "UI/Default" && d.reportedShaders.insert(b.material->shader()).second)
        Log::Warning("GlUiRenderer: no shader \"{}\" for UI material \"{}\"; drawing it with UI/Default",
                     b.material->shader(), b.material->name());
      for (const auto& [name, value] : b.material->Floats())
        if (GLint loc = d.FloatLocation(name); loc >= 0) glUniform1f(loc, value);
    }
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor counts from the lower left, as the vertex shader does. The corner is truncated
      // and the size rounded: a width of 99.6 becomes 100.
      glScissor(static_cast<GLint>(b.clipRect.xMin()), static_cast<GLint>(b.clipRect.yMin()),
                static_cast<GLsizei>(b.clipRect.width + 0.5f), static_cast<GLsizei>(b.clipRect.height + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With an element buffer bound, the pointer argument is a byte offset: firstIndex 6 becomes
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ++d.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  // glClear obeys the depth mask, so leaving it off would make a later depth clear do nothing.
  glDepthMask(GL_TRUE);
  d.Prune();
}

}  // namespace engine::ui
