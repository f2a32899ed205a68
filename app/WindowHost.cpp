/*
 * Ties an SDL window and its GL context to the frame loop through two hooks. In the poll hook, SDL
 * events become input, focus changes and a quit flag; in the render hook, the 3D image is drawn,
 * the interface goes on top, wanted pixels are read back and the buffers are swapped. Reading
 * comes before the swap because the back buffer's contents are undefined after it. A failed start
 * leaves no renderer and no hooks, which the destructor and the screenshot methods allow for.
 */
#include "app/WindowHost.h"

#include "app/Options.h"
#include "app/ProcessClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/GlUiRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

struct WindowHost::RendererHolder {
  engine::GlRenderer renderer;
  engine::ui::GlUiRenderer ui;
  engine::ui::DrawList uiList;
};

// Each step needs the ones before it, and a failure returns with ok_ still false. The hooks are
// added last, so the loop never calls into a window that did not open fully.
WindowHost::WindowHost(const AppOptions& options, engine::FrameLoop& loop)
    : loop_(loop),
      keepFrames_(!options.screenshot.empty()),
      screenDpi_(options.screenDpi),
      slowGpu_(options.slowGpu),
      pendingShots_(options.screenshotsAt) {
  // WriteDueScreenshots looks just at the front entry, so the list has to be in time order; shots
  // with equal times keep the order they were given in.
  std::stable_sort(pendingShots_.begin(), pendingShots_.end(),
                   [](const TimedScreenshot& a, const TimedScreenshot& b) { return a.seconds < b.seconds; });
  using engine::Log;
  // Touch screens also send emulated mouse events, and the mouse must not pose as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("window: cannot start SDL video: {}", SDL_GetError());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D image has its own depth buffer
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("jetflight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    Log::Error("window: cannot open a {}x{} window: {}", options.width, options.height, SDL_GetError());
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error("window: no OpenGL ES 3.0 context: {}", SDL_GetError());
    return;
  }
  if (SDL_GL_SetSwapInterval(1) != 0) Log::Warning("window: no vsync: {}", SDL_GetError());
  renderer_ = std::make_unique<RendererHolder>();
  // Dropped on failure so that a null renderer_ means nothing can be drawn, which CaptureScene,
  // Stats and WriteScreenshot test for.
  if (!renderer_->renderer.Ok()) {
    renderer_.reset();
    return;
  }
  Log::Info("window: {}x{}, {}", options.width, options.height, renderer_->renderer.DriverName());
  UpdateScreenFacts();
  pollHook_ = loop_.AddHook(engine::FrameLoop::Stage::PollEvents, [this] { PollEvents(); });
  renderHook_ = loop_.AddHook(engine::FrameLoop::Stage::Render, [this] { Render(); });
  ok_ = true;
}

WindowHost::~WindowHost() {
  // Zero means the hook was never added. Both hooks capture this, so they must be gone before the
  // object is.
  if (pollHook_) loop_.RemoveHook(pollHook_);
  if (renderHook_) loop_.RemoveHook(renderHook_);
  renderer_.reset();  // GL objects go while the context is current
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHost::UpdateScreenFacts() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  engine::ScreenInfo s;
  s.width = pw;
  s.height = ph;
  // SDL gives a negative index on error; display 0 stands in then.
  int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  float ddpi = 0;
  if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dpi = ddpi;
  if (screenDpi_ > 0) s.dpi = screenDpi_;
  SDL_DisplayMode mode;
  // SDL 2 reports whole hertz; a display that does not say is taken as 60 Hz.
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    s.refreshNumerator = mode.refresh_rate;
    s.refreshDenominator = 1;
  }
  engine::Application::SetScreen(s);
  // The last value is drawable pixels per window unit: 2560 pixels across a window of 1280 units
  // give 2. A zero window width falls back to 1 instead of dividing by zero.
  engine::Input::SetScreenGeometry(pw, ph, ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f);
}

void WindowHost::PollEvents() {
  engine::Input::BeginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateScreenFacts();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // Repeated events for the same state are dropped. On losing focus, held input is
            // released first, since the real release may go to another window.
            if (engine::Application::HasFocus() != focused) {
              if (!focused) engine::Input::ReleaseAll();
              engine::Application::SetFocus(focused);
              loop_.GetScene().BroadcastFocus(focused);
            }
            break;
          }
          default:
            break;
        }
        break;
      case SDL_APP_LOWMEMORY:
        engine::Application::NotifyLowMemory();
        break;
      default:
        engine::Input::HandleEvent(e);
        break;
    }
  }
}

void WindowHost::Render() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (slowGpu_ > 1) {
    // A slower GPU: the finished 3D image is waited for, then its time again (factor - 1) times
    // over, so the cost follows the quality the game chose as it would on that GPU.
    const auto start = std::chrono::steady_clock::now();
    renderer_->renderer.Render(w, h);
    // GL calls can return before the GPU is done, so without this wait the clock could miss much
    // of the drawing. With a factor of 3, a 10 ms image is followed by a 20 ms sleep, 30 ms in
    // total.
    renderer_->renderer.Finish();
    std::this_thread::sleep_for((std::chrono::steady_clock::now() - start) * (slowGpu_ - 1));
  } else {
    renderer_->renderer.Render(w, h);
  }
  // The interface draws at the window's full size over the (possibly smaller) 3D image.
  renderer_->uiList.Clear();
  engine::ui::Canvas::BuildAllDrawLists(renderer_->uiList);
  renderer_->ui.Draw(renderer_->uiList);
  if (keepFrames_ || frameObserver_) {  // --screenshot wants the last frame as shown, interface included
    engine::GlRenderer::ReadWindow(lastFrame_, w, h);
    lastFrameW_ = w;
    lastFrameH_ = h;
    if (frameObserver_) frameObserver_(lastFrame_, w, h);
  }
  WriteDueScreenshots(w, h);
  SDL_GL_SwapWindow(window_);
  if (firstFrameSeconds_ == 0) {
    firstFrameSeconds_ = SecondsSinceProcessStart();
    engine::Log::Info("window: first frame presented {:.3f} s after process start", firstFrameSeconds_);
  }
}

bool WindowHost::CaptureScene(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!renderer_) return false;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  renderer_->renderer.Render(width, height);
  engine::GlRenderer::ReadWindow(rgba, width, height);
  return true;
}

const engine::RenderStats& WindowHost::Stats() const {
  // Static, so the returned reference stays valid when there is no renderer.
  static const engine::RenderStats none;
  return renderer_ ? renderer_->renderer.Stats() : none;
}

void WindowHost::WriteDueScreenshots(int w, int h) {
  // The float frame times of a fixed-step run add up to a hair under round numbers.
  const double now = engine::Time::TimeSinceStart() + 1e-6;
  std::vector<uint8_t> rgba;
  while (!pendingShots_.empty() && pendingShots_.front().seconds <= now) {
    // The pixels are read once and shared when several shots fall due in one frame, such as those
    // for 1.01 and 1.02 s when frames end at 1.00 and 1.02 s.
    if (rgba.empty()) engine::GlRenderer::ReadWindow(rgba, w, h);
    const std::string& file = pendingShots_.front().file;
    if (engine::WritePng(file, rgba, w, h))
      engine::Log::Info("screenshot: {} at {:.3f} s ({}x{})", file, engine::Time::TimeSinceStart(), w, h);
    else
      engine::Log::Error("screenshot {}: cannot be written", file);
    // Removed even when writing failed, so a bad path is tried once and not again each frame. The
    // reference file points into this entry and must not be used afterwards.
    pendingShots_.erase(pendingShots_.begin());
  }
}

bool WindowHost::WriteScreenshot(const std::string& file) {
  std::vector<uint8_t> rgba = lastFrame_;
  int w = lastFrameW_, h = lastFrameH_;
  // lastFrame_ is filled only when a screenshot was asked for at start or an observer is set;
  // otherwise the renderer is asked for its last frame.
  if (rgba.empty() && (!renderer_ || !renderer_->renderer.ReadLastFrame(rgba, w, h))) {
    engine::Log::Error("screenshot {}: no frame was rendered", file);
    return false;
  }
  if (!engine::WritePng(file, rgba, w, h)) return false;
  engine::Log::Info("screenshot: {} ({}x{})", file, w, h);
  return true;
}
