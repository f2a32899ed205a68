#pragma once
// Frame and physics-step timing as the game reads it. The host's frame loop drives it:
// BeginFrame once per frame with the measured wall time, BeginFixedStep/EndFixedStep around the
// fixed steps. During a fixed step DeltaTime() answers the fixed step, as physics-step code expects.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  using WallClock = std::chrono::system_clock;

  // Scaled, capped frame time (the fixed step while inside a fixed step).
  static float DeltaTime();
  // The frame time before scaling and before the cap.
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  static float MaximumDeltaTime() { return maximumDeltaTime_; }
  static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static int64_t FrameCount() { return frameCount_; }
  // Scaled game time since start.
  static double TimeSinceStart() { return time_; }
  static double UnscaledTime() { return unscaledTime_; }
  // Seconds of real time since the process started (not frame-quantised).
  static double RealtimeSinceStartup();
  static bool InFixedStep() { return inFixedStep_; }

  // Wall clock, local and UTC. Tests can replace the source.
  static WallClock::time_point UtcNow();
  static void SetWallClockSource(std::function<WallClock::time_point()> source);
  // Offset of local time from UTC at `when`, in seconds.
  static int64_t LocalUtcOffsetSeconds(WallClock::time_point when);

  // A fixed frame time makes runs deterministic: every frame then lasts exactly this long,
  // whatever the wall clock says. Zero or negative switches it off.
  static void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
  static float FixedFrameTime() { return fixedFrameTime_; }

  // Host interface.
  static void BeginFrame(float measuredSeconds);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void Reset();

 private:
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline float timeScale_ = 1.0f;
  static inline float fixedFrameTime_ = 0.0f;
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline int64_t frameCount_ = 0;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
