#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShadowCascades.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {

// Colours are authored in sRGB; lighting runs in linear space.
Vector3 Linear(const Color& c) {
  return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f), std::pow(std::max(c.b, 0.0f), 2.2f)};
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = ~0ull;
  int64_t lastUsed = 0;
};

struct GpuTexture {
  GLuint id = 0;
  int64_t lastUsed = 0;
};

// Per-instance data: the model matrix and the normal matrix (inverse transpose of its 3x3).
struct InstanceData {
  float model[16];
  float normal[9];
};
constexpr GLsizei kInstanceStride = sizeof(InstanceData);

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

// A colour target (texture or multisampled renderbuffer) with depth.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  bool isTexture = false;
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (isTexture && color) glDeleteTextures(1, &color);
    if (!isTexture && color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = {};
  }
  bool Make(int w, int h, int wantSamples, bool texture, bool withDepth) {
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
      GLint got = 0;
      glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
      samples = got;
    }
    if (withDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, texture ? 0 : wantSamples, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::Error("renderer: cannot make a {}x{} render target with {} samples", w, h, wantSamples);
    return ok;
  }
};

struct DrawItem {
  MeshRenderer* renderer;
  Mesh* mesh;
  Material* material;
  Matrix4x4 model;
  float distance;
};

}  // namespace

struct GlRenderer::Impl {
  bool ok = false;
  Program lit, litShadowed, unlit, sky, particle, depth, stretch;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  GLuint whiteTexture = 0;
  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleCorners = 0, particleBuffer = 0;
  GLsizeiptr particleCapacity = 0;
  Target scene, resolve, opaqueCopy, readback;
  int msaaWanted = -1;
  GLuint shadowMap = 0, shadowFbo = 0;
  int shadowWidth = 0, shadowHeight = 0;
  RenderStats stats;
  bool hasFrame = false;
  int lastWindowW = 0, lastWindowH = 0;
  int maxSamples = 0;
  std::vector<InstanceData> instances;

  bool Build(Program& p, const gl::ProgramSource& src) {
    std::string error;
    p.id = gl::BuildProgram(src, error);
    if (!p.id) Log::Error("renderer: shader {} does not build: {}", src.name, error);
    return p.id != 0;
  }

  bool Init() {
    bool built = Build(lit, gl::LitSource(false)) && Build(litShadowed, gl::LitSource(true)) &&
                 Build(unlit, gl::UnlitSource()) && Build(sky, gl::SkySource()) &&
                 Build(particle, gl::ParticleSource()) && Build(depth, gl::DepthSource()) &&
                 Build(stretch, gl::StretchSource());
    if (!built) return false;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(4, 1);
    glBindVertexArray(0);
    return true;
  }

  ~Impl() {
    for (auto& [_, m] : meshes) FreeMesh(m);
    for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
    for (Program* p : {&lit, &litShadowed, &unlit, &sky, &particle, &depth, &stretch})
      if (p->id) glDeleteProgram(p->id);
    scene.Release();
    resolve.Release();
    opaqueCopy.Release();
    readback.Release();
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    GLuint buffers[] = {instanceBuffer, particleCorners, particleBuffer};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {emptyVao, particleVao};
    glDeleteVertexArrays(2, vaos);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  }

  static void FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }

  GpuMesh& Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.Id()];
    g.lastUsed = Time::FrameCount();
    if (g.version == mesh.DataVersion()) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(gl::kColor);
    glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 7; ++a) {
      glEnableVertexAttribArray(gl::kModel0 + a);
      glVertexAttribDivisor(gl::kModel0 + a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    g.version = mesh.DataVersion();
    return g;
  }

  GLuint TextureOf(const Texture* t) {
    if (!t || t->Width() <= 0 || t->Height() <= 0) return whiteTexture;
    GpuTexture& g = textures[t->Id()];
    g.lastUsed = Time::FrameCount();
    if (g.id) return g.id;
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Image rows come top first; GL's first row is the bottom one.
    size_t row = static_cast<size_t>(t->Width()) * 4;
    std::vector<uint8_t> flipped(t->Pixels().size());
    for (int y = 0; y < t->Height(); ++y)
      std::copy_n(t->Pixels().data() + row * (t->Height() - 1 - y), row, flipped.data() + row * y);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return g.id;
  }

  // GPU copies of meshes and textures nobody drew for a while are most likely freed assets.
  void PruneCaches() {
    int64_t now = Time::FrameCount();
    if (now % 120 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (now - it->second.lastUsed > 240) {
        FreeMesh(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (now - it->second.lastUsed > 240) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Streams the instances of one batch and points the mesh's instance attributes at them.
  void BindInstances(const GpuMesh& g, const InstanceData* data, size_t count, GLintptr& offset) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(InstanceData));
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, data);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(gl::kModel0 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<void*>(offset + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(gl::kNormal0 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<void*>(offset + (16 + c * 3) * sizeof(float)));
    offset += bytes;
  }

  void ReserveInstances(size_t count) {
    GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(InstanceData));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity) instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
    // Orphaning each frame lets the driver hand out fresh memory instead of waiting on the GPU.
    glBufferData(GL_ARRAY_BUFFER, std::max<GLsizeiptr>(instanceCapacity, 1), nullptr, GL_STREAM_DRAW);
  }

  static InstanceData MakeInstance(const Matrix4x4& model) {
    InstanceData d;
    std::copy_n(&model[0][0], 16, d.model);
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    std::copy_n(&n[0][0], 9, d.normal);
    return d;
  }

  bool EnsureTargets(int w, int h, int samples, bool opaqueTexture) {
    bool ok = true;
    if (samples > 0) {
      if (scene.width != w || scene.height != h || msaaWanted != samples || !scene.fbo)
        ok &= scene.Make(w, h, samples, false, true);
    } else if (scene.fbo) {
      scene.Release();
    }
    msaaWanted = samples;
    bool resolveNeedsDepth = samples == 0;
    if (resolve.width != w || resolve.height != h || !resolve.fbo || (resolve.depth != 0) != resolveNeedsDepth)
      ok &= resolve.Make(w, h, 0, true, resolveNeedsDepth);
    if (opaqueTexture) {
      if (opaqueCopy.width != w || opaqueCopy.height != h || !opaqueCopy.fbo) ok &= opaqueCopy.Make(w, h, 0, true, false);
    } else if (opaqueCopy.fbo) {
      opaqueCopy.Release();
    }
    return ok;
  }

  bool EnsureShadowMap(int w, int h) {
    if (shadowMap && shadowWidth == w && shadowHeight == h) return true;
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowWidth = w;
    shadowHeight = h;
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::Error("renderer: cannot make a {}x{} shadow map", w, h);
    return ok;
  }

  void Render(int windowW, int windowH);
  // Copies the resolved image onto `fbo` of the given size: a plain copy at the same size, else a
  // linear stretch drawn as a textured triangle (a scaling blit is far slower in software).
  void StretchTo(GLuint fbo, int w, int h) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    if (resolve.width == w && resolve.height == h) {
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glUseProgram(stretch.id);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, resolve.color);
      glUniform1i(stretch.Loc("uImage"), 0);
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  void ShadowPass(const std::vector<ShadowCascade>& cascades, int tile, std::vector<Vector4>& tiles);
  void DrawOpaque(std::vector<DrawItem>& items, Camera& cam, const Matrix4x4& vp, Light* light,
                  const std::vector<ShadowCascade>& cascades, const std::vector<Vector4>& tiles, float shadowDistance);
  void SetSurfaceUniforms(Program& p, const Material& m, Camera& cam, const Matrix4x4& vp, Light* light,
                          const std::vector<ShadowCascade>& cascades, const std::vector<Vector4>& tiles,
                          float shadowDistance, bool shadows);
  void DrawSky(Camera& cam, const Matrix4x4& vp);
  void DrawParticles(Camera& cam, const Matrix4x4& vp);
  Vector3 FogColor(Camera& cam) const {
    if (cam.clearFlags == Camera::ClearFlags::Skybox)
      return Linear(cam.EffectiveSky()->GetColor("_HorizonColor", cam.backgroundColor));
    return Linear(cam.backgroundColor);
  }
};

void GlRenderer::Impl::Render(int windowW, int windowH) {
  stats = {};
  PruneCaches();
  auto pipeline = QualitySettings::RenderPipeline();
  lastWindowW = windowW;
  lastWindowH = windowH;
  int baseW = QualitySettings::RenderWidth() > 0 ? QualitySettings::RenderWidth() : windowW;
  int baseH = QualitySettings::RenderHeight() > 0 ? QualitySettings::RenderHeight() : windowH;
  float scale = math::Clamp(pipeline->renderScale, 0.1f, 2.0f);
  int rw = std::max(1, static_cast<int>(std::lround(baseW * scale)));
  int rh = std::max(1, static_cast<int>(std::lround(baseH * scale)));
  // Asking for one sample gives four on some drivers: one means no multisampling here.
  int samples = pipeline->msaaSampleCount >= 2 ? std::min(pipeline->msaaSampleCount, maxSamples) : 0;
  if (!EnsureTargets(rw, rh, samples, pipeline->supportsCameraOpaqueTexture)) return;
  stats.renderWidth = rw;
  stats.renderHeight = rh;
  stats.msaaSamples = samples > 0 ? scene.samples : 0;

  Camera* cam = Camera::Main();
  const Target& drawTarget = samples > 0 ? scene : resolve;
  glBindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
  glViewport(0, 0, rw, rh);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!cam) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    float aspect = static_cast<float>(rw) / static_cast<float>(rh);
    Matrix4x4 vp = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
    Frustum frustum = Frustum::FromMatrix(vp);

    // Collect what the camera sees.
    std::vector<DrawItem> opaque, transparent;
    Vector3 camPos = cam->transform()->Position();
    for (MeshRenderer* r : RenderWorld::Renderers()) {
      Mesh* mesh = r->GetMesh().get();
      if (!mesh || mesh->Indices().empty()) continue;
      const Matrix4x4& model = r->transform()->LocalToWorldMatrix();
      Bounds wb = mesh->GetBounds().Transformed(model);
      if (!frustum.Intersects(wb)) {
        ++stats.culledRenderers;
        continue;
      }
      ++stats.visibleRenderers;
      static const Material fallback;
      Material* m = r->SharedMaterial() ? r->SharedMaterial().get() : const_cast<Material*>(&fallback);
      if (m->Shader() == ShaderKind::Sky) continue;
      DrawItem item{r, mesh, m, model, Distance(wb.center, camPos)};
      (m->IsTransparent() ? transparent : opaque).push_back(item);
    }

    // Shadows.
    Light* light = Light::Main();
    std::vector<ShadowCascade> cascades;
    std::vector<Vector4> tiles;
    int res = pipeline->mainLightShadowmapResolution;
    if (light && light->shadows && res > 0 && pipeline->shadowDistance > 0) {
      res = std::clamp(res, 256, 8192);
      int count = std::clamp(pipeline->shadowCascadeCount, 1, 2);
      int tile = count == 1 ? res : res / 2;
      ShadowFitInput in;
      in.cameraPosition = camPos;
      in.cameraRotation = cam->transform()->Rotation();
      in.fovDegrees = cam->fieldOfView;
      in.aspect = aspect;
      in.nearClip = cam->nearClipPlane;
      in.shadowDistance = std::min(pipeline->shadowDistance, cam->farClipPlane);
      in.cascadeCount = count;
      in.tileResolution = tile;
      in.lightDirection = light->Direction();
      cascades = FitShadowCascades(in);
      if (EnsureShadowMap(count == 1 ? res : res, count == 1 ? res : res / 2)) {
        ShadowPass(cascades, tile, tiles);
        stats.shadowCascades = count;
      } else {
        cascades.clear();
      }
      glBindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
      glViewport(0, 0, rw, rh);
    }

    Vector3 clear = cam->clearFlags == Camera::ClearFlags::SolidColor ? Linear(cam->backgroundColor) : FogColor(*cam);
    glClearColor(std::pow(clear.x, 1 / 2.2f), std::pow(clear.y, 1 / 2.2f), std::pow(clear.z, 1 / 2.2f), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    DrawOpaque(opaque, *cam, vp, light, cascades, tiles, pipeline->shadowDistance);
    if (cam->clearFlags == Camera::ClearFlags::Skybox) DrawSky(*cam, vp);

    if (pipeline->supportsCameraOpaqueTexture && opaqueCopy.fbo) {
      // Transparent passes may sample what lies behind them.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, opaqueCopy.fbo);
      glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
    }

    // Transparent meshes back to front, one draw each (order matters more than batching).
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (auto& item : transparent) {
      bool additive = item.material->Shader() == ShaderKind::Additive;
      Program& p = additive ? unlit : lit;
      glUseProgram(p.id);
      if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      SetSurfaceUniforms(p, *item.material, *cam, vp, light, cascades, tiles, pipeline->shadowDistance, false);
      GpuMesh& g = Upload(*item.mesh);
      ReserveInstances(1);
      InstanceData d = MakeInstance(item.model);
      GLintptr offset = 0;
      BindInstances(g, &d, 1, offset);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
      ++stats.drawCalls;
      stats.triangles += g.indexCount / 3;
    }
    DrawParticles(*cam, vp);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.fbo);
    glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  StretchTo(0, windowW, windowH);
  glBindVertexArray(0);
  hasFrame = true;
}

void GlRenderer::Impl::ShadowPass(const std::vector<ShadowCascade>& cascades, int tile, std::vector<Vector4>& tiles) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowWidth, shadowHeight);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depth.id);

  // Casters grouped by mesh: one instanced draw per mesh and cascade.
  std::unordered_map<Mesh*, std::vector<Matrix4x4>> byMesh;
  std::vector<Mesh*> order;
  for (MeshRenderer* r : RenderWorld::Renderers()) {
    Mesh* mesh = r->GetMesh().get();
    if (!r->castShadows || !mesh || mesh->Indices().empty()) continue;
    if (r->SharedMaterial() && r->SharedMaterial()->IsTransparent()) continue;
    auto& list = byMesh[mesh];
    if (list.empty()) order.push_back(mesh);
    list.push_back(r->transform()->LocalToWorldMatrix());
  }
  size_t total = 0;
  for (auto& [_, list] : byMesh) total += list.size();
  ReserveInstances(total * cascades.size());
  GLintptr offset = 0;
  for (size_t c = 0; c < cascades.size(); ++c) {
    int x = static_cast<int>(c) * tile;
    glViewport(x, 0, tile, tile);
    tiles.push_back({static_cast<float>(tile) / shadowWidth, static_cast<float>(tile) / shadowHeight,
                     static_cast<float>(x) / shadowWidth, 0});
    glUniformMatrix4fv(depth.Loc("uViewProjection"), 1, GL_FALSE, &cascades[c].viewProjection[0][0]);
    Frustum f = Frustum::FromMatrix(cascades[c].viewProjection);
    for (Mesh* mesh : order) {
      instances.clear();
      for (const Matrix4x4& m : byMesh[mesh])
        if (f.Intersects(mesh->GetBounds().Transformed(m))) instances.push_back(MakeInstance(m));
      if (instances.empty()) continue;
      GpuMesh& g = Upload(*mesh);
      BindInstances(g, instances.data(), instances.size(), offset);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(instances.size()));
      ++stats.drawCalls;
      ++stats.shadowDrawCalls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::Impl::SetSurfaceUniforms(Program& p, const Material& m, Camera& cam, const Matrix4x4& vp,
                                          Light* light, const std::vector<ShadowCascade>& cascades,
                                          const std::vector<Vector4>& tiles, float shadowDistance, bool shadows) {
  glUniformMatrix4fv(p.Loc("uViewProjection"), 1, GL_FALSE, &vp[0][0]);
  Vector2 st = m.MainTextureScale(), off = m.MainTextureOffset();
  glUniform4f(p.Loc("uTextureST"), st.x, st.y, off.x, off.y);
  Vector3 c = Linear(m.GetColor());
  glUniform4f(p.Loc("uColor"), c.x, c.y, c.z, m.GetColor().a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureOf(m.MainTexture().get()));
  glUniform1i(p.Loc("uMainTexture"), 0);
  Vector3 camPos = cam.transform()->Position();
  glUniform3f(p.Loc("uCameraPosition"), camPos.x, camPos.y, camPos.z);
  Vector3 fog = FogColor(cam);
  glUniform3f(p.Loc("uFogColor"), fog.x, fog.y, fog.z);
  glUniform3f(p.Loc("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
              RenderSettings::fog ? 1.0f : 0.0f);
  glUniform1f(p.Loc("uGrayScale"), m.GetFloat("_GrayScale"));
  if (&p == &unlit) return;
  Vector3 toLight = light ? -Normalize(light->Direction()) : Vector3(0, 1, 0);
  Vector3 lc = light ? Linear(light->color) * std::max(0.0f, light->intensity) : Vector3(0.0f);
  glUniform3f(p.Loc("uLightDirection"), toLight.x, toLight.y, toLight.z);
  glUniform3f(p.Loc("uLightColor"), lc.x, lc.y, lc.z);
  Vector3 amb = Linear(RenderSettings::ambientLight);
  glUniform3f(p.Loc("uAmbient"), amb.x, amb.y, amb.z);
  glUniform1f(p.Loc("uGlossiness"), m.GetFloat("_Glossiness", 0.2f));
  if (!shadows) return;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glUniform1i(p.Loc("uShadowMap"), 1);
  Matrix4x4 mats[2] = {cascades[0].viewProjection, cascades.size() > 1 ? cascades[1].viewProjection : Matrix4x4(1)};
  glUniformMatrix4fv(p.Loc("uShadowMatrix"), 2, GL_FALSE, &mats[0][0][0]);
  Vector4 t[2] = {tiles[0], tiles.size() > 1 ? tiles[1] : tiles[0]};
  glUniform4fv(p.Loc("uShadowTile"), 2, &t[0][0]);
  float farAll = cascades.back().splitFar;
  glUniform2f(p.Loc("uShadowSplits"), cascades.size() > 1 ? cascades[0].splitFar : farAll, farAll);
  (void)shadowDistance;
  Vector3 fwd = cam.transform()->Forward();
  glUniform3f(p.Loc("uCameraForward"), fwd.x, fwd.y, fwd.z);
  glUniform1f(p.Loc("uShadowStrength"), math::Clamp01(light->shadowStrength));
  float bias[2] = {cascades[0].texelWorldSize * light->shadowBias,
                   (cascades.size() > 1 ? cascades[1] : cascades[0]).texelWorldSize * light->shadowBias};
  glUniform1fv(p.Loc("uShadowBias"), 2, bias);
  glUniform1i(p.Loc("uCascadeCount"), static_cast<int>(cascades.size()));
}

void GlRenderer::Impl::DrawOpaque(std::vector<DrawItem>& items, Camera& cam, const Matrix4x4& vp, Light* light,
                                  const std::vector<ShadowCascade>& cascades, const std::vector<Vector4>& tiles,
                                  float shadowDistance) {
  // Batches: same material, mesh and shadow receiving; one instanced draw each.
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.renderer->receiveShadows < b.renderer->receiveShadows;
  });
  ReserveInstances(items.size());
  GLintptr offset = 0;
  Material* boundMaterial = nullptr;
  Program* boundProgram = nullptr;
  for (size_t i = 0; i < items.size();) {
    size_t j = i;
    instances.clear();
    while (j < items.size() && items[j].material == items[i].material && items[j].mesh == items[i].mesh &&
           items[j].renderer->receiveShadows == items[i].renderer->receiveShadows) {
      instances.push_back(MakeInstance(items[j].model));
      ++j;
    }
    Material& m = *items[i].material;
    bool shadows = !cascades.empty() && items[i].renderer->receiveShadows;
    Program& p = m.Shader() == ShaderKind::Unlit ? unlit : (shadows ? litShadowed : lit);
    if (&p != boundProgram || &m != boundMaterial) {
      glUseProgram(p.id);
      SetSurfaceUniforms(p, m, cam, vp, light, cascades, tiles, shadowDistance, shadows);
      boundProgram = &p;
      boundMaterial = &m;
    }
    GpuMesh& g = Upload(*items[i].mesh);
    BindInstances(g, instances.data(), instances.size(), offset);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
    ++stats.batches;
    stats.triangles += g.indexCount / 3 * static_cast<int>(instances.size());
    i = j;
  }
}

void GlRenderer::Impl::DrawSky(Camera& cam, const Matrix4x4& vp) {
  auto skyMat = cam.EffectiveSky();
  glUseProgram(sky.id);
  Matrix4x4 inv = glm::inverse(vp);
  glUniformMatrix4fv(sky.Loc("uInverseViewProjection"), 1, GL_FALSE, &inv[0][0]);
  Vector3 camPos = cam.transform()->Position();
  glUniform3f(sky.Loc("uCameraPosition"), camPos.x, camPos.y, camPos.z);
  Vector3 top = Linear(skyMat->GetColor("_SkyColor", Color(0.32f, 0.56f, 0.9f)));
  Vector3 hor = Linear(skyMat->GetColor("_HorizonColor", Color(0.8f, 0.88f, 0.96f)));
  Vector3 gnd = Linear(skyMat->GetColor("_GroundColor", Color(0.55f, 0.55f, 0.58f)));
  glUniform3f(sky.Loc("uSkyColor"), top.x, top.y, top.z);
  glUniform3f(sky.Loc("uHorizonColor"), hor.x, hor.y, hor.z);
  glUniform3f(sky.Loc("uGroundColor"), gnd.x, gnd.y, gnd.z);
  glUniform1f(sky.Loc("uExponent"), skyMat->GetFloat("_Exponent", 0.6f));
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::DrawParticles(Camera& cam, const Matrix4x4& vp) {
  Vector3 right = cam.transform()->Right(), up = cam.transform()->Up(), camPos = cam.transform()->Position();
  Frustum frustum = Frustum::FromMatrix(vp);
  std::vector<float> data;
  glDisable(GL_CULL_FACE);
  glUseProgram(particle.id);
  glUniformMatrix4fv(particle.Loc("uViewProjection"), 1, GL_FALSE, &vp[0][0]);
  glUniform3f(particle.Loc("uCameraRight"), right.x, right.y, right.z);
  glUniform3f(particle.Loc("uCameraUp"), up.x, up.y, up.z);
  glUniform1i(particle.Loc("uMainTexture"), 0);
  for (ParticleSystem* ps : RenderWorld::ParticleSystems()) {
    const auto& parts = ps->Particles();
    if (parts.empty()) continue;
    struct P {
      Vector3 pos;
      float size;
      Color color;
      float dist;
    };
    std::vector<P> live;
    live.reserve(parts.size());
    for (const auto& p : parts) {
      Vector3 w = ps->WorldPosition(p);
      float size = ps->SizeOf(p);
      if (!frustum.Intersects({w, Vector3(size)})) continue;
      live.push_back({w, size, ps->ColorAt(p.age / p.lifetime), Distance(w, camPos)});
    }
    if (live.empty()) continue;
    const Material* m = ps->material.get();
    bool additive = !m || m->Shader() == ShaderKind::Additive;
    if (!additive)
      std::sort(live.begin(), live.end(), [](const P& a, const P& b) { return a.dist > b.dist; });
    data.clear();
    for (const P& p : live)
      data.insert(data.end(), {p.pos.x, p.pos.y, p.pos.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
    Color c = m ? m->GetColor() : Color{};
    Vector3 lc = Linear(c);
    glUniform4f(particle.Loc("uColor"), lc.x, lc.y, lc.z, c.a);
    glUniform1f(particle.Loc("uAdditive"), additive ? 1.0f : 0.0f);
    glUniform1f(particle.Loc("uSoftDot"), !m || !m->MainTexture() ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(m ? m->MainTexture().get() : nullptr));
    if (additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    GLsizeiptr bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
    if (bytes > particleCapacity) particleCapacity = std::max<GLsizeiptr>(bytes, particleCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, particleCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(live.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(live.size());
  }
  glEnable(GL_CULL_FACE);
}

namespace {
// Sanitizer builds only: SDL unloads the GL driver stack when its window goes, and LeakSanitizer
// then can neither name the driver's own never-freed allocations nor safely scan the thread-local
// storage those libraries had (it crashes on it). Every shared library loaded by the time a
// renderer exists (the driver stack SDL opened included) is therefore kept mapped until exit.
void KeepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;  // collected first: no dlopen inside the loader's iteration
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const auto& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
}  // namespace

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  KeepGlDriverLoaded();
  impl_->ok = impl_->Init();
}
GlRenderer::~GlRenderer() = default;
bool GlRenderer::Ok() const { return impl_->ok; }
const RenderStats& GlRenderer::Stats() const { return impl_->stats; }

void GlRenderer::Finish() { glFinish(); }

std::string GlRenderer::DriverName() const {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

void GlRenderer::Render(int windowWidth, int windowHeight) {
  if (!impl_->ok || windowWidth <= 0 || windowHeight <= 0) return;
  impl_->Render(windowWidth, windowHeight);
}

bool GlRenderer::ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& d = *impl_;
  if (!d.hasFrame || !d.resolve.fbo) return false;
  width = d.lastWindowW;
  height = d.lastWindowH;
  // The window's back buffer is undefined after a swap: stretch the kept image again.
  if (d.readback.width != width || d.readback.height != height || !d.readback.fbo)
    if (!d.readback.Make(width, height, 0, true, false)) return false;
  d.StretchTo(d.readback.fbo, width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.readback.fbo);
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::copy_n(bottomUp.data() + row * (height - 1 - y), row, rgba.data() + row * y);
  return true;
}

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("screenshot {}: no image to write", file);
    return false;
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("screenshot {}: cannot write the file", file);
    return false;
  }
  return true;
}

}  // namespace engine
