#pragma once
// Hosts the game: sets up the engine from the command line, runs the frame loop until asked to
// stop, and shuts down in an order that loses no saved data.

#include "app/FrameTimes.h"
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

class WindowHost;
class Autopilot;
class TapScript;
namespace engine {
class PhysicsWorld;
}

class Host {
 public:
  explicit Host(AppOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Returns the process exit status: 0, or 1 when the game could not start, a headless run found
  // nothing to play, or the report or screenshot asked for could not be written (each logged).
  int Run();
  // Safe from a signal handler.
  static void RequestQuit() { quitRequested_ = true; }

 private:
  bool Setup();
  // False when an output asked for (report, screenshot) could not be written.
  bool Shutdown();
  bool WriteReport();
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
  FrameTimes frameTimes_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<TapScript> tapScript_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  engine::FrameLoop loop_;
  std::unique_ptr<WindowHost> window_;  // null when headless
  bool shutDown_ = false;
  static inline std::atomic<bool> quitRequested_{false};
};
