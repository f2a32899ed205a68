// Whole frames of the test scene (ground, 40 boxes, 30 coins, a man of 15 capsules, two flames)
// at 540x960 in software (Mesa llvmpipe through SDL's offscreen driver): scene update, shadow
// map, MSAA, resolve, stretch and swap, waited for with glFinish so the GPU's work is counted.
#include "bench/render/BenchScene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Scene.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace engine;

// Owns the video subsystem, a window and its GL context. Open stops at the first failure and
// leaves in place what it has made, because the destructor checks both handles and releases in
// reverse order: context, window, subsystem.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool Open(int w, int h) {
    // SDL picks its video driver during initialisation, so the environment has to be changed
    // first.
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL reads these attributes when it creates the window and context; set later, they would not
    // affect this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
  }
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// Arguments: MSAA samples (0 = off), shadow cascades (0 = no shadows), render scale in percent.
void BM_TestSceneFrame(benchmark::State& state) {
  const int width = 540, height = 960;
  // Declared outside the inner block so that the GL context outlives the renderer created there.
  Window win;
  if (!win.Open(width, height)) {
    state.SkipWithError("no offscreen GL ES 3.0 context");
    return;
  }
  Time::Reset();
  Time::SetFixedFrameTime(1.0f / 60.0f);
  Application::SetScreen(ScreenInfo{});
  auto pipeline = std::make_shared<RenderPipelineAsset>();
  pipeline->msaaSampleCount = static_cast<int>(state.range(0));
  // A cascade argument of 0 still yields one cascade; the zero map resolution on the next line
  // marks the no-shadow case. So 0 gives 1 cascade at 0, and 2 gives 2 cascades at 2048.
  pipeline->shadowCascadeCount = std::max<int>(1, static_cast<int>(state.range(1)));
  pipeline->mainLightShadowmapResolution = state.range(1) > 0 ? 2048 : 0;
  pipeline->shadowDistance = 64;
  pipeline->renderScale = static_cast<float>(state.range(2)) / 100.0f;
  QualitySettings::SetRenderPipeline(pipeline);
  {
    Scene scene;
    Scene::SetActive(&scene);
    FrameLoop loop(scene);
    GlRenderer renderer;
    // Finish comes after the swap, so each RunFrame also waits for the work the swap queued. The
    // hook captures by reference, so no frame may run once this block ends.
    loop.AddHook(FrameLoop::Stage::Render, [&] {
      renderer.Render(width, height);
      SDL_GL_SwapWindow(win.window);
      renderer.Finish();
    });
    BuildBenchScene(scene);
    for (int i = 0; i < 10; ++i) loop.RunFrame(0);  // uploads, first allocations
    for (auto _ : state) loop.RunFrame(0);
    const RenderStats& s = renderer.Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["batches"] = s.batches;
    state.counters["visible"] = s.visibleRenderers;
    state.counters["culled"] = s.culledRenderers;
    state.counters["triangles"] = s.triangles;
    state.counters["particles"] = s.particles;
    state.counters["msaa"] = s.msaaSamples;
    scene.Clear();
    Scene::SetActive(nullptr);
  }
  // The pipeline and clock are global, so they are reset before the next argument set runs.
  QualitySettings::SetRenderPipeline(nullptr);
  Time::Reset();
}
// Wall time is used because the software renderer draws on worker threads, which the main thread's
// processor time would miss.
BENCHMARK(BM_TestSceneFrame)
    ->ArgNames({"msaa", "cascades", "scale%"})
    ->Args({4, 1, 100})
    ->Args({4, 2, 100})
    ->Args({0, 1, 100})
    ->Args({0, 0, 100})
    ->Args({4, 1, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
