#pragma once
// The window side of the host: an SDL window with an OpenGL ES 3.0 context, the renderer, and the
// feed of SDL events into input, focus and quit. Created by the Host only when not headless; a
// headless run has no window, context or renderer at all.
//
// Hooks into the frame loop: PollEvents (input frame start, SDL events) and Render (draw, swap).

#include "app/Options.h"
#include "engine/render/RenderStats.h"
#include "engine/runtime/FrameLoop.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

class WindowHost {
 public:
  // Opens the window; Ok() is false (with a log line) if SDL or GL cannot be had.
  WindowHost(const AppOptions& options, engine::FrameLoop& loop);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  bool Ok() const { return ok_; }
  // True once the user closed the window (or the system asked the app to quit).
  bool QuitRequested() const { return quit_; }
  // Writes the last rendered frame; false if there was none or the file cannot be written.
  bool WriteScreenshot(const std::string& file);
  // Draws the 3D scene alone (no interface) into the back buffer now and reads it back, RGBA rows
  // top first, without showing it; false without a renderer.
  bool CaptureScene(std::vector<uint8_t>& rgba, int& width, int& height);
  const engine::RenderStats& Stats() const;
  // Called after each frame is drawn with its pixels as shown (top row first, RGBA); reading
  // them back costs time, so only tools set it.
  using FrameObserver = std::function<void(const std::vector<uint8_t>& rgba, int width, int height)>;
  void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }
  // Seconds from process start to the first frame presented (0 before it).
  double FirstFrameSeconds() const { return firstFrameSeconds_; }

 private:
  void PollEvents();
  void Render();
  void UpdateScreenFacts();
  // --screenshot-at: the shots whose time this frame has reached.
  void WriteDueScreenshots(int width, int height);

  engine::FrameLoop& loop_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  struct RendererHolder;
  std::unique_ptr<RendererHolder> renderer_;
  int pollHook_ = 0, renderHook_ = 0;
  bool keepFrames_ = false;
  FrameObserver frameObserver_;
  float screenDpi_ = 0;  // the physical dpi reported to the game instead of the display's
  float slowGpu_ = 1;    // the 3D image costs this many times its measured time
  std::vector<TimedScreenshot> pendingShots_;  // in time order
  std::vector<uint8_t> lastFrame_;
  int lastFrameW_ = 0, lastFrameH_ = 0;
  bool ok_ = false;
  bool quit_ = false;
  double firstFrameSeconds_ = 0;
};
