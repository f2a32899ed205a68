/*
 * Draws the scene with OpenGL ES 3 into an offscreen image and stretches that image onto the
 * window. A frame sizes its targets, collects the sub-meshes the camera sees, renders shadow
 * depth, then draws opaque batches, sky, transparent meshes and particles; the order matters
 * because later passes blend over, or test against, what earlier ones left. Impl owns the GL
 * objects, and its passes share the mesh and texture cache, the instance stream and the frame's
 * statistics. The GL context must be current while a renderer is built, drawn with, read from or
 * destroyed.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlResources.h"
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
#include <cstdint>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

// Colours are authored in sRGB; lighting runs in linear space.
Vector3 Linear(const Color& c) {
  // The clamp matters because pow gives NaN for a negative base with a fractional exponent. A
  // channel of 0.5 becomes about 0.218.
  return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f), std::pow(std::max(c.b, 0.0f), 2.2f)};
}

// One sub-mesh of one renderer.
struct DrawItem {
  // Not owned: items live in lists local to one Render call and must not outlast it.
  MeshRenderer* renderer;
  Mesh* mesh;
  Material* material;
  Matrix4x4 model;
  // From the camera to the centre of the world bounds. It orders transparent draws far to near and
  // opaque batches near to far.
  float distance;
  uint32_t indexStart;
  uint32_t indexCount;
  bool nearCamera;   // its bounds reach into the near fade
  float depthFrom;   // the least depth along the camera's view of its bounds
};

// Bounds are boxes around the mesh, and the shaders measure from interpolated positions: a little
// margin keeps a draw whose box only just clears a distance on the side that costs no more than
// before.
constexpr float kReachMargin = 1.01f;
// A fixed part beside the factor, which alone would shrink to almost nothing for short reaches. A
// reach of 10 is tested as 10.11.
constexpr float kReachSlack = 0.01f;

// Whether any point of the box lies closer to `p` than `reach`.
bool WithinReach(const Bounds& b, const Vector3& p, float reach) {
  if (reach <= 0) return false;
  // How far p lies outside the box on each axis, zero where it is within. The length of d is then
  // the distance to the box's nearest point: 5 from the centre with an extent of 2 leaves 3.
  Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.0f));
  float r = reach * kReachMargin + kReachSlack;
  return glm::dot(d, d) < r * r;
}

// The least depth of the box along the unit direction `forward` from `p`.
float DepthFrom(const Bounds& b, const Vector3& p, const Vector3& forward) {
  // The second term is the box's half-size along forward, so a centre 10 ahead with a half-size of
  // 3 gives 7. The result is negative when the box reaches behind p.
  return glm::dot(b.center - p, forward) - glm::dot(b.extents, glm::abs(forward));
}

// Declared ahead because Impl::Surface calls it, while its body stands after the passes.
void KeepGlDriverLoaded();

// GL takes the start of an indexed draw as a byte offset into the bound index buffer, passed in
// the guise of a pointer: index 300 becomes 1200.
const void* IndexOffset(uint32_t indexStart) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(indexStart) * sizeof(uint32_t));
}

}  // namespace

struct GlRenderer::Impl {
  // The result of Init; while it is false, GlRenderer::Render draws nothing.
  bool ok = false;
  // Surface programs by their features (gl::SurfaceFeature), built when a draw first needs one.
  std::unordered_map<unsigned, gl::Program> surfaces;
  gl::Program sky, particle, depth, stretch;
  std::unique_ptr<gl::GpuCache> cache;
  std::unique_ptr<gl::InstanceStream> stream;
  // Has no attributes enabled. The sky and the stretch draw three vertices with it, which only
  // their vertex number tells apart.
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleCorners = 0, particleBuffer = 0;
  // In bytes; it grows with the largest particle system drawn and never shrinks.
  GLsizeiptr particleCapacity = 0;
  // The multisampled scene exists only while multisampling is on. The finished single-sample image
  // ends up in resolve, from which both the window and ReadLastFrame are filled. What lies behind
  // the transparent draws goes to opaqueCopy, and readback has the window's size and is made on
  // the first read.
  gl::Target scene, resolve, opaqueCopy, readback;
  // The sample count asked for, kept apart from what the target reports: comparing with a count
  // the driver had rounded would remake the target every frame.
  int msaaWanted = -1;
  GLuint shadowMap = 0, shadowFbo = 0;
  int shadowWidth = 0, shadowHeight = 0;
  RenderStats stats;
  // Set once a frame has reached the window; ReadLastFrame refuses before that.
  bool hasFrame = false;
  int lastWindowW = 0, lastWindowH = 0;
  int maxSamples = 0;
  int errorsLogged = 0;
  // Scratch space of the shadow and opaque passes, kept here to reuse its memory. Each user clears
  // it before filling it.
  std::vector<gl::InstanceData> instances;

  // On failure the program keeps id 0, which the callers test before drawing with it.
  bool Build(gl::Program& p, const gl::ProgramSource& src) {
    std::string error;
    p.id = gl::BuildProgram(src, error);
    if (!p.id) Log::Error("renderer: shader {} does not build: {}", src.name, error);
    return p.id != 0;
  }

  // The first program that fails ends the chain of builds. Names not generated by then stay 0, and
  // the cache and stream stay null, so Render must not run after a false result.
  bool Init() {
    // Every part of both surface bodies must build; a program with fewer parts is a subset.
    bool built = Surface(gl::kAllSurfaceFeatures & ~gl::kUnlitSurface).id && Surface(gl::kAllSurfaceFeatures).id &&
                 Build(sky, gl::SkySource()) &&
                 Build(particle, gl::ParticleSource()) && Build(depth, gl::DepthSource()) &&
                 Build(stretch, gl::StretchSource());
    if (!built) return false;
    // The ceiling for the sample count that Render asks for.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    cache = std::make_unique<gl::GpuCache>();
    stream = std::make_unique<gl::InstanceStream>();
    glGenVertexArrays(1, &emptyVao);

    // Two triangles forming a unit square centred on zero, shared by all particles; what differs
    // between particles comes from the instance buffer.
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
    // An instance is eight floats: position and size at location 3, colour at location 4, 16 bytes
    // further in. The divisor of 1 advances them once per particle instead of once per vertex. The
    // vertex array remembers the buffer by name, so DrawParticles can give that buffer new storage
    // without repeating this setup.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(4, 1);
    glBindVertexArray(0);
    return true;
  }

  // GL ignores the name 0 in the delete calls below, so a renderer whose Init failed is torn down
  // along the same path.
  ~Impl() {
    cache.reset();
    stream.reset();
    for (auto& [_, p] : surfaces)
      if (p.id) glDeleteProgram(p.id);
    for (gl::Program* p : {&sky, &particle, &depth, &stretch})
      if (p->id) glDeleteProgram(p->id);
    scene.Release();
    resolve.Release();
    opaqueCopy.Release();
    readback.Release();
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    GLuint buffers[] = {particleCorners, particleBuffer};
    glDeleteBuffers(2, buffers);
    GLuint vaos[] = {emptyVao, particleVao};
    glDeleteVertexArrays(2, vaos);
  }

  // The program of these features; one that does not build is logged once and has id 0. The
  // driver may load more of itself for a program built mid-run; that is kept loaded too.
  gl::Program& Surface(unsigned features) {
    // A failed build stays in the map with id 0, which is why it is not tried again every frame.
    // References into an unordered_map survive later insertions; DrawOpaque relies on that when it
    // compares program addresses between batches.
    auto [it, added] = surfaces.try_emplace(features);
    if (added) {
      Build(it->second, gl::SurfaceSource(features));
      KeepGlDriverLoaded();
    }
    return it->second;
  }
  // The parts a draw of `m` can show: shadows where it receives them within their reach, the near
  // fade where it reaches into it.
  static unsigned SurfaceFeatures(const Material& m, bool unlit, bool shadows, bool nearCamera) {
    // These four parts exist for lit and unlit draws alike; shadows, waves and specular are for
    // the lit body only. The default glossiness of 0.2 must match the one in SetSurfaceUniforms,
    // so that a material without the value gets both the specular part and a non-zero uniform.
    unsigned f = (unlit ? gl::kUnlitSurface : 0u) | (nearCamera ? gl::kNearFade : 0u) | (m.MainTexture() ? gl::kTextured : 0u) |
                 (m.GetFloat("_GrayScale") > 0 ? gl::kGrayScale : 0u);
    if (unlit) return f;
    if (shadows) f |= gl::kShadows;
    if (m.GetFloat("_Waves") > 0) f |= gl::kWaves;
    if (m.GetFloat("_Glossiness", 0.2f) > 0) f |= gl::kSpecular;
    return f;
  }

  gl::GpuMesh& Upload(const Mesh& mesh) { return cache->Mesh(mesh, Time::FrameCount()); }
  GLuint TextureOf(const Texture* t) { return cache->Texture(t, Time::FrameCount()); }

  // Remakes a target only when its size, samples or need for depth changes, and releases those no
  // longer wanted. A false result makes Render give up the frame before anything is drawn.
  bool EnsureTargets(int w, int h, int samples, bool opaqueTexture) {
    bool ok = true;
    if (samples > 0) {
      if (scene.width != w || scene.height != h || msaaWanted != samples || !scene.fbo)
        ok &= scene.Make(w, h, samples, false, true);
    } else if (scene.fbo) {
      scene.Release();
    }
    msaaWanted = samples;
    // With multisampling the depth buffer belongs to scene. Without it the frame is drawn straight
    // into resolve, which then needs depth of its own.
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
    // Storage made by glTexStorage2D cannot be resized, so a new size takes a new texture. The
    // framebuffer is kept and gets the new texture attached.
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // In this mode a lookup returns the outcome of comparing a reference depth with the stored
    // one, not the depth itself. Together with linear filtering the GPU can blend the outcomes of
    // neighbouring texels, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // Only depth is attached, so colour output and reading are switched off.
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
    // Matters only to the drawn stretch; a blit ignores the viewport.
    glViewport(0, 0, w, h);
    if (resolve.width == w && resolve.height == h) {
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
      // The triangle has to cover every pixel unchanged, whatever state the last pass left. Render
      // switches on again what its own passes need.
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
  void SetSurfaceUniforms(gl::Program& p, unsigned features, const Material& m, Camera& cam, const Matrix4x4& vp,
                          Light* light, const std::vector<ShadowCascade>& cascades, const std::vector<Vector4>& tiles,
                          float shadowDistance);
  void DrawSky(Camera& cam, const Matrix4x4& vp);
  void DrawParticles(Camera& cam, const Matrix4x4& vp);
  // Linear colour that distance fades towards. With a sky it is the horizon colour, so far objects
  // melt into the backdrop; a sky material lacking that colour falls back to the background
  // colour. Render also clears to it when the camera is not set to a solid colour.
  Vector3 FogColor(Camera& cam) const {
    if (cam.clearFlags == Camera::ClearFlags::Skybox)
      return Linear(cam.EffectiveSky()->GetColor("_HorizonColor", cam.backgroundColor));
    return Linear(cam.backgroundColor);
  }
};

// Relies on GlRenderer::Render having checked that Init succeeded and that the window has an area.
void GlRenderer::Impl::Render(int windowW, int windowH) {
  stats = {};
  cache->Prune(Time::FrameCount());
  auto pipeline = QualitySettings::RenderPipeline();
  lastWindowW = windowW;
  lastWindowH = windowH;
  // Each axis is decided by itself: a configured size above zero replaces the window's, otherwise
  // the window's is used.
  int baseW = QualitySettings::RenderWidth() > 0 ? QualitySettings::RenderWidth() : windowW;
  int baseH = QualitySettings::RenderHeight() > 0 ? QualitySettings::RenderHeight() : windowH;
  float scale = math::Clamp(pipeline->renderScale, 0.1f, 2.0f);
  // At least one pixel, since a small base times a small scale can round to zero. A base of 1280
  // by 720 at scale 0.75 renders at 960 by 540.
  int rw = std::max(1, static_cast<int>(std::lround(baseW * scale)));
  int rh = std::max(1, static_cast<int>(std::lround(baseH * scale)));
  // Asking for one sample gives four on some drivers: one means no multisampling here.
  int samples = pipeline->msaaSampleCount >= 2 ? std::min(pipeline->msaaSampleCount, maxSamples) : 0;
  if (!EnsureTargets(rw, rh, samples, pipeline->supportsCameraOpaqueTexture)) return;
  stats.renderWidth = rw;
  stats.renderHeight = rh;
  stats.msaaSamples = samples > 0 ? scene.samples : 0;

  Camera* cam = Camera::Main();
  // Without multisampling the passes draw directly into resolve and the copy near the end is
  // skipped.
  const gl::Target& drawTarget = samples > 0 ? scene : resolve;
  glBindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
  glViewport(0, 0, rw, rh);
  // glClear obeys the write masks, so both are opened before the target is cleared.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // With no enabled camera the window still gets a fresh black frame instead of a stale one.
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
    Vector3 camForward = cam->transform()->Forward();
    for (MeshRenderer* r : RenderWorld::Renderers()) {
      Mesh* mesh = r->GetMesh().get();
      if (!mesh || mesh->Indices().empty()) continue;
      const Matrix4x4& model = r->transform()->LocalToWorldMatrix();
      Bounds wb = mesh->GetBounds().Transformed(model);
      // The test uses the world box of the whole mesh, which can be larger than the turned mesh
      // itself, so it errs towards drawing.
      if (!frustum.Intersects(wb)) {
        ++stats.culledRenderers;
        continue;
      }
      ++stats.visibleRenderers;
      // One static instance, so its address stays the same and sub-meshes without a material can
      // share batches.
      static const Material fallback;
      const bool nearCamera = WithinReach(wb, camPos, RenderSettings::nearFadeEnd);
      const float depthFrom = DepthFrom(wb, camPos, camForward);
      for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
        const Mesh::SubMesh& range = mesh->GetSubMesh(sub);
        if (range.indexCount == 0) continue;
        Material* m = r->MaterialForSubMesh(sub);
        if (!m) m = const_cast<Material*>(&fallback);
        // Sky materials are drawn by DrawSky alone, not on meshes.
        if (m->Shader() == ShaderKind::Sky) continue;
        // All sub-meshes of a mesh share its bounds, hence the same distance, near-fade flag and
        // depth.
        DrawItem item{r,         mesh, m, model, Distance(wb.center, camPos), range.indexStart, range.indexCount,
                      nearCamera, depthFrom};
        (m->IsTransparent() ? transparent : opaque).push_back(item);
      }
    }

    // Shadows.
    Light* light = Light::Main();
    // Both stay empty unless the shadow pass runs, and DrawOpaque takes an empty list of cascades
    // to mean no shadows.
    std::vector<ShadowCascade> cascades;
    std::vector<Vector4> tiles;
    int res = pipeline->mainLightShadowmapResolution;
    if (light && light->shadows && res > 0 && pipeline->shadowDistance > 0) {
      res = std::clamp(res, 256, 8192);
      int count = std::clamp(pipeline->shadowCascadeCount, 1, 2);
      // A single cascade fills a square map. Two stand side by side in a map of half the height: a
      // resolution of 2048 gives two tiles of 1024 in 2048 by 1024.
      int tile = count == 1 ? res : res / 2;
      ShadowFitInput in;
      in.cameraPosition = camPos;
      in.cameraRotation = cam->transform()->Rotation();
      in.fovDegrees = cam->fieldOfView;
      in.aspect = aspect;
      in.nearClip = cam->nearClipPlane;
      // Nothing is drawn beyond the far plane, so fitting shadows past it would waste texels.
      in.shadowDistance = std::min(pipeline->shadowDistance, cam->farClipPlane);
      in.cascadeCount = count;
      in.tileResolution = tile;
      in.lightDirection = light->Direction();
      cascades = FitShadowCascades(in);
      if (EnsureShadowMap(count == 1 ? res : res, count == 1 ? res : res / 2)) {
        ShadowPass(cascades, tile, tiles);
        stats.shadowCascades = count;
      } else {
        // Keeps the opaque pass from choosing shadow programs that would look into a map that was
        // not made.
        cascades.clear();
      }
      // The shadow work binds its own framebuffer and viewport; without this the clear and the
      // camera's draws would land in the shadow map.
      glBindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
      glViewport(0, 0, rw, rh);
    }

    Vector3 clear = cam->clearFlags == Camera::ClearFlags::SolidColor ? Linear(cam->backgroundColor) : FogColor(*cam);
    // Undoes Linear, so the target is cleared to the colour as authored: 0.5 became 0.218 and
    // turns back into 0.5.
    glClearColor(std::pow(clear.x, 1 / 2.2f), std::pow(clear.y, 1 / 2.2f), std::pow(clear.z, 1 / 2.2f), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    DrawOpaque(opaque, *cam, vp, light, cascades, tiles, pipeline->shadowDistance);
    // Coming after the opaque meshes with the depth test still on, the sky fills only the pixels
    // they left open.
    if (cam->clearFlags == Camera::ClearFlags::Skybox) DrawSky(*cam, vp);

    if (pipeline->supportsCameraOpaqueTexture && opaqueCopy.fbo) {
      // Transparent passes may sample what lies behind them.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, opaqueCopy.fbo);
      // With a multisampled source this copy resolves it too, and GL ES then demands equal source
      // and destination rectangles. That is why opaqueCopy has exactly the render size.
      glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, drawTarget.fbo);
    }

    // Transparent meshes back to front, one draw each (order matters more than batching).
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    // Transparent surfaces are tested against the opaque depth but do not write their own, so one
    // cannot cut away another drawn after it.
    glDepthMask(GL_FALSE);
    for (auto& item : transparent) {
      bool additive = item.material->Shader() == ShaderKind::Additive;
      // Additive materials take the unlit body, and no transparent draw asks for shadows.
      const unsigned features = SurfaceFeatures(*item.material, additive, false, item.nearCamera);
      gl::Program& p = Surface(features);
      if (!p.id) continue;
      glUseProgram(p.id);
      if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      SetSurfaceUniforms(p, features, *item.material, *cam, vp, light, cascades, tiles, pipeline->shadowDistance);
      // Must follow SetSurfaceUniforms, which has just written the camera's fog colour into the
      // same uniform.
      if (additive) glUniform3f(p.Loc("uFogColor"), 0, 0, 0);  // a glow fades out, it does not haze over
      gl::GpuMesh& g = Upload(*item.mesh);
      stream->Begin(1);
      gl::InstanceData d = gl::InstanceData::From(item.model);
      stream->Bind(g, &d, 1);
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                              IndexOffset(item.indexStart), 1);
      ++stats.drawCalls;
      stats.triangles += static_cast<int>(item.indexCount / 3);
    }
    // Particles run inside this block because they need blending on and depth writes off.
    DrawParticles(*cam, vp);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Averages the samples into the plain image that StretchTo and ReadLastFrame read.
  if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.fbo);
    glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Framebuffer 0 is the window's own.
  StretchTo(0, windowW, windowH);
  glBindVertexArray(0);
  hasFrame = true;
}

// Renders the casters' depth into one tile of the shadow map per cascade, and appends to tiles how
// each cascade maps onto its part of the map. It goes through all renderers, not just those the
// camera sees, because something out of view can still cast a shadow into it.
void GlRenderer::Impl::ShadowPass(const std::vector<ShadowCascade>& cascades, int tile, std::vector<Vector4>& tiles) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowWidth, shadowHeight);
  glDepthMask(GL_TRUE);
  // One clear serves all the tiles, since glClear is not limited by the viewport.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, by a slope-dependent and a constant part, so that
  // a lit surface does not shadow itself through limited depth precision.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depth.id);

  // Casters grouped by mesh: one instanced draw per mesh and cascade.
  std::unordered_map<Mesh*, std::vector<Matrix4x4>> byMesh;
  std::vector<Mesh*> order;
  for (MeshRenderer* r : RenderWorld::Renderers()) {
    Mesh* mesh = r->GetMesh().get();
    if (!r->castShadows || !mesh || mesh->Indices().empty()) continue;
    // A depth map cannot hold a partial shadow, so transparent casters are left out. A renderer
    // without a shared material counts as opaque.
    if (r->SharedMaterial() && r->SharedMaterial()->IsTransparent()) continue;
    auto& list = byMesh[mesh];
    // The list is empty only at a mesh's first caster, so order names each mesh once, in the order
    // of the renderers rather than the arbitrary one of the map.
    if (list.empty()) order.push_back(mesh);
    list.push_back(r->transform()->LocalToWorldMatrix());
  }
  size_t total = 0;
  for (auto& [_, list] : byMesh) total += list.size();
  // Sized for the worst case, in which every cascade sees every caster: 10 casters and 2 cascades
  // make 20. Culling below can only lower that.
  stream->Begin(total * cascades.size());
  for (size_t c = 0; c < cascades.size(); ++c) {
    int x = static_cast<int>(c) * tile;
    glViewport(x, 0, tile, tile);
    // Scale in x and y, then the offset in x; the tiles stand in one row, so y needs no offset.
    // With two tiles of 1024 in a 2048 by 1024 map, the second gets (0.5, 1, 0.5, 0).
    tiles.push_back({static_cast<float>(tile) / shadowWidth, static_cast<float>(tile) / shadowHeight,
                     static_cast<float>(x) / shadowWidth, 0});
    glUniformMatrix4fv(depth.Loc("uViewProjection"), 1, GL_FALSE, &cascades[c].viewProjection[0][0]);
    Frustum f = Frustum::FromMatrix(cascades[c].viewProjection);
    for (Mesh* mesh : order) {
      instances.clear();
      for (const Matrix4x4& m : byMesh[mesh])
        if (f.Intersects(mesh->GetBounds().Transformed(m))) instances.push_back(gl::InstanceData::From(m));
      if (instances.empty()) continue;
      gl::GpuMesh& g = Upload(*mesh);
      stream->Bind(g, instances.data(), instances.size());
      // Draws the whole index buffer from its start, all sub-meshes at once, because depth does
      // not depend on the material.
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(instances.size()));
      ++stats.drawCalls;
      ++stats.shadowDrawCalls;
    }
  }
  // Left on, the offset would shift the camera's draws as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fills the uniforms of a program that must already be in use. It stops early for the unlit body
// and again for a program without shadows, so features must be the bits the program was built
// from. With shadows set, light must not be null and cascades and tiles must not be empty; Render
// ensures this by filling them only when there is a light.
void GlRenderer::Impl::SetSurfaceUniforms(gl::Program& p, unsigned features, const Material& m, Camera& cam,
                                          const Matrix4x4& vp, Light* light, const std::vector<ShadowCascade>& cascades,
                                          const std::vector<Vector4>& tiles, float shadowDistance) {
  glUniformMatrix4fv(p.Loc("uViewProjection"), 1, GL_FALSE, &vp[0][0]);
  Vector2 st = m.MainTextureScale(), off = m.MainTextureOffset();
  glUniform4f(p.Loc("uTextureST"), st.x, st.y, off.x, off.y);
  Vector3 c = Linear(m.GetColor());
  // Alpha is a share, not a light level, so it is passed as authored.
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
  glUniform2f(p.Loc("uNearFade"), RenderSettings::nearFadeStart, RenderSettings::nearFadeEnd);
  if (features & gl::kUnlitSurface) return;
  glUniform1f(p.Loc("uWaves"), m.GetFloat("_Waves"));
  // Wrapped every hour before narrowing to float. Near 3600 a float still steps by about 0.0002
  // seconds, but an ever-growing time would become too coarse for smooth motion.
  glUniform1f(p.Loc("uTime"), static_cast<float>(std::fmod(Time::TimeSinceStart(), 3600.0)));
  // Points towards the light, against the direction it shines. Without a light it points up and
  // the light's colour is black, which leaves the ambient light.
  Vector3 toLight = light ? -Normalize(light->Direction()) : Vector3(0, 1, 0);
  Vector3 lc = light ? Linear(light->color) * std::max(0.0f, light->intensity) : Vector3(0.0f);
  glUniform3f(p.Loc("uLightDirection"), toLight.x, toLight.y, toLight.z);
  glUniform3f(p.Loc("uLightColor"), lc.x, lc.y, lc.z);
  Vector3 amb = Linear(RenderSettings::ambientLight);
  glUniform3f(p.Loc("uAmbient"), amb.x, amb.y, amb.z);
  glUniform1f(p.Loc("uGlossiness"), m.GetFloat("_Glossiness", 0.2f));
  if (!(features & gl::kShadows)) return;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glUniform1i(p.Loc("uShadowMap"), 1);
  // The uniform arrays have two entries even for one cascade; the second is then a filler, and
  // uCascadeCount says how many count.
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
  // The bias grows with the world size of a shadow texel, so a coarser cascade gets a larger one:
  // texels of 0.02 and 0.08 with a shadowBias of 1.5 give 0.03 and 0.12.
  float bias[2] = {cascades[0].texelWorldSize * light->shadowBias,
                   (cascades.size() > 1 ? cascades[1] : cascades[0]).texelWorldSize * light->shadowBias};
  glUniform1fv(p.Loc("uShadowBias"), 2, bias);
  glUniform1i(p.Loc("uCascadeCount"), static_cast<int>(cascades.size()));
}

// Sorts twice: first the items, so that equal ones stand side by side and form batches, then the
// batches by distance. Batches are index ranges into items, so items must not be reordered once
// they exist.
void GlRenderer::Impl::DrawOpaque(std::vector<DrawItem>& items, Camera& cam, const Matrix4x4& vp, Light* light,
                                  const std::vector<ShadowCascade>& cascades, const std::vector<Vector4>& tiles,
                                  float shadowDistance) {
  // Batches: same material, mesh, sub-mesh and shadow receiving; one instanced draw each.
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    // The start of its indices tells one non-empty sub-mesh of a mesh from another.
    if (a.indexStart != b.indexStart) return a.indexStart < b.indexStart;
    return a.renderer->receiveShadows < b.renderer->receiveShadows;
  });
  struct Batch {
    size_t begin, end;
    float nearest;
    bool nearCamera;  // an instance reaches into the near fade
    float depthFrom;  // the least depth of its instances
  };
  std::vector<Batch> batches;
  for (size_t i = 0; i < items.size();) {
    // Starts empty, and the loop takes in item i first because it matches itself. So b.end always
    // moves past i and the outer loop advances: items A, A, B give the ranges 0 to 2 and 2 to 3.
    Batch b{i, i, items[i].distance, false, items[i].depthFrom};
    while (b.end < items.size() && items[b.end].material == items[i].material && items[b.end].mesh == items[i].mesh &&
           items[b.end].indexStart == items[i].indexStart &&
           items[b.end].renderer->receiveShadows == items[i].renderer->receiveShadows) {
      const DrawItem& item = items[b.end++];
      b.nearest = std::min(b.nearest, item.distance);
      // A batch is drawn with one program, so a single instance in the near fade gives the fade to
      // all.
      b.nearCamera |= item.nearCamera;
      b.depthFrom = std::min(b.depthFrom, item.depthFrom);
    }
    batches.push_back(b);
    i = b.end;
  }
  // A receiver wholly beyond the shadows' reach is drawn as fully lit without looking them up:
  // the shadow program gives exactly that there, after the cost of the lookup.
  const float shadowReach = cascades.empty() ? 0.0f : cascades.back().splitFar * kReachMargin + kReachSlack;
  // Nearest first, so the depth test rejects hidden pixels before they are shaded.
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  // Each item belongs to exactly one batch, so their number is the most this pass can stream.
  stream->Begin(items.size());
  Material* boundMaterial = nullptr;
  gl::Program* boundProgram = nullptr;
  for (const Batch& b : batches) {
    instances.clear();
    for (size_t k = b.begin; k < b.end; ++k) instances.push_back(gl::InstanceData::From(items[k].model));
    const DrawItem& first = items[b.begin];
    Material& m = *first.material;
    // The batch's least depth decides, so one receiver within reach keeps the lookup for the whole
    // batch. With the last cascade ending at 40, the limit is 40.41.
    bool shadows = !cascades.empty() && first.renderer->receiveShadows && b.depthFrom < shadowReach;
    const unsigned features = SurfaceFeatures(m, m.Shader() == ShaderKind::Unlit, shadows, b.nearCamera);
    gl::Program& p = Surface(features);
    if (!p.id) continue;
    // Uniform values stay with their program, so they can be kept only while both program and
    // material are unchanged. A new mesh alone needs none of them set again.
    if (&p != boundProgram || &m != boundMaterial) {
      glUseProgram(p.id);
      SetSurfaceUniforms(p, features, m, cam, vp, light, cascades, tiles, shadowDistance);
      boundProgram = &p;
      boundMaterial = &m;
    }
    gl::GpuMesh& g = Upload(*first.mesh);
    stream->Bind(g, instances.data(), instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.indexCount), GL_UNSIGNED_INT,
                            IndexOffset(first.indexStart), static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
    ++stats.batches;
    // Triangles of one instance times the instances: 300 indices drawn 5 times add 500.
    stats.triangles += static_cast<int>(first.indexCount / 3) * static_cast<int>(instances.size());
  }
}

// Covers the screen with a single triangle. The inverse matrix and the camera position are what it
// takes to turn a pixel back into a viewing direction, by which the gradient of sky, horizon and
// ground can be chosen.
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
  // The sky leaves the depth buffer as the opaque meshes made it, for the transparent draws that
  // follow.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

// Draws each particle system with one instanced call, as squares spanned by the camera's right and
// up axes. Particles are culled one by one and packed as eight floats each, in the layout Init set
// up. Blending must be on and depth writes off when it is called; it returns with face culling on.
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
      // The whole size serves as the box's half-size, a generous bound: the corners of a square of
      // that side lie only about 0.71 of it from the centre.
      if (!frustum.Intersects({w, Vector3(size)})) continue;
      live.push_back({w, size, ps->ColorAt(p.age / p.lifetime), Distance(w, camPos)});
    }
    if (live.empty()) continue;
    const Material* m = ps->material.get();
    bool additive = !m || m->Shader() == ShaderKind::Additive;
    // Adding gives the same sum in any order, so only blended particles pay for the sort from back
    // to front.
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
    // With both factors at one the blend takes no account of alpha, unlike that of additive
    // meshes. Any fading by alpha is left to the shader, which uAdditive informs of the case.
    if (additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    GLsizeiptr bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
    // At least doubles when it grows: with 1000 bytes held, a need of 1200 gives 2000 and a need
    // of 3000 gives 3000.
    if (bytes > particleCapacity) particleCapacity = std::max<GLsizeiptr>(bytes, particleCapacity * 2);
    // Null data gives the buffer fresh storage, so the driver need not wait for earlier draws that
    // still read the old contents.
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
        // The main program is listed with an empty name and is passed over.
        if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  // RTLD_NOLOAD touches only what is already loaded, and RTLD_NODELETE marks it to stay mapped
  // even after its last user closes it.
  for (const auto& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
}  // namespace

// A failed Init does not throw; it is kept for Ok to report, and Render then does nothing.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  KeepGlDriverLoaded();
  impl_->ok = impl_->Init();
}
// Defined here because unique_ptr needs the complete Impl to delete it.
GlRenderer::~GlRenderer() = default;
bool GlRenderer::Ok() const { return impl_->ok; }
const RenderStats& GlRenderer::Stats() const { return impl_->stats; }

void GlRenderer::Finish() { glFinish(); }

std::string GlRenderer::DriverName() const {
  auto text = [](GLenum name) {
    // Null when GL reports an error, as without a current context; constructing a string from it
    // would be undefined.
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

void GlRenderer::Render(int windowWidth, int windowHeight) {
  // A skipped call leaves the previous image and statistics in place.
  if (!impl_->ok || windowWidth <= 0 || windowHeight <= 0) return;
  impl_->Render(windowWidth, windowHeight);
  // A GL error means a draw went wrong somewhere in the frame; say so, but not every frame.
  if (GLenum error = glGetError(); error != GL_NO_ERROR && impl_->errorsLogged < 10) {
    // After ten messages only the logging stops; glGetError still runs each frame and clears the
    // flag it returns.
    ++impl_->errorsLogged;
    Log::Error("renderer: GL error 0x{:04x} in frame {}", static_cast<unsigned>(error), Time::FrameCount());
  }
}

namespace {
// glReadPixels rows are bottom-up; images are top row first.
void FlipRows(const std::vector<uint8_t>& bottomUp, std::vector<uint8_t>& rgba, int width, int height) {
  rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // With a height of 3, row 0 is taken from row 2 of the source. The two buffers must be different
  // ones.
  for (int y = 0; y < height; ++y) std::copy_n(bottomUp.data() + row * (height - 1 - y), row, rgba.data() + row * y);
}
}  // namespace

// Gives the last frame at the window's size, whatever size it was rendered at. It returns false
// before the first frame or when the readback target cannot be made, in which case width and
// height may already be set. Afterwards the window's framebuffer is bound.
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
  // The cast comes first so that the product is computed in size_t and not in int.
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  // Tells GL that rows follow each other without padding, as FlipRows expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  FlipRows(bottomUp, rgba, width, height);
  return true;
}

// Reads the window itself, so it has to run after Render and before the buffers are swapped. The
// size is the caller's to get right: pixels outside the window come back undefined.
void GlRenderer::ReadWindow(std::vector<uint8_t>& rgba, int width, int height) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  FlipRows(bottomUp, rgba, width, height);
}

}  // namespace engine
