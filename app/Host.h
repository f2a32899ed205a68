#pragma once
// Hosts the game: sets up the engine from the command line, runs the frame loop until asked to
// stop, and shuts down in an order that loses no saved data.

#include "app/Options.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/EngineInputSource.h"
#include "engine/scene/Scene.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

class WindowHost;
class Autopilot;
class FrameWatch;
class Main;
class TapScript;
namespace engine {
class PhysicsWorld;
}

class Host {
 public:
  // Pixels of a side of a skin picture (--render-thumbnails).
  static constexpr int kThumbnailSize = 256;

  explicit Host(AppOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Returns the process exit status: 0, or 1 when the game could not start, a headless run found
  // nothing to play, or the report, a screenshot or an interface dump asked for could not be
  // written (each logged).
  int Run();
  // Safe from a signal handler.
  static void RequestQuit() { quitRequested_ = true; }

 private:
  bool Setup();
  // False when an output asked for (report, screenshot, interface dump) could not be written.
  bool Shutdown();
  bool WriteReport();
  // Writes the --ui-dump-at files whose time the game has reached; false when one could not be.
  bool WriteDueUiDumps();
  // Seconds the frame that just ended should take at least (frame pacing), 0 for none.
  double FrameBudget() const;

  AppOptions options_;
  // Held from before the settings open until after they are closed.
  std::unique_ptr<engine::DataFolderLock> dataLock_;
  std::unique_ptr<engine::Settings> settings_;
  // Stepped only by the game (its physics step); outlives the scene's bodies.
  std::unique_ptr<engine::PhysicsWorld> physics_;
  // The interface's pointers come from the engine's input.
  engine::ui::EngineInputSource uiInput_;
  engine::Scene scene_;
  int64_t frames_ = 0;
  std::vector<float> frameMs_;  // each frame's work, for the run report
  std::vector<size_t> levelChangeFrames_;  // indices into frameMs_
  int32_t levelRunsSeen_ = 0;
  int64_t levelChangeUntil_ = 0;
  engine::Ref<Main> main_;
  // Processor seconds of the whole process when the first counted frame began (the run report's
  // processor time per frame leaves the start-up frames out).
  static constexpr int64_t kCpuSkippedFrames = 30;
  double cpuAtFirstCounted_ = 0;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<TapScript> tapScript_;
  std::vector<TimedFile> pendingUiDumps_;  // in time order
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  engine::FrameLoop loop_;
  std::unique_ptr<WindowHost> window_;  // null when headless
  std::unique_ptr<FrameWatch> frameWatch_;  // --screenshot-every, --frame-stats
  bool shutDown_ = false;
  static inline std::atomic<bool> quitRequested_{false};
};
