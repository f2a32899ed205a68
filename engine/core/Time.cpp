/*
 * Keeps the frame clock: BeginFrame derives the scaled and unscaled steps and adds them to running
 * totals, and DeltaTime picks the frame or fixed step by a flag. Real and wall time are read from
 * system clocks, with a replaceable wall source.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <ctime>

namespace engine {
namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

// An empty function here means that UtcNow reads the system clock.
std::function<Time::WallClock::time_point()>& WallSource() {
  static std::function<Time::WallClock::time_point()> source;
  return source;
}

}  // namespace

float Time::DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
float Time::UnscaledDeltaTime() { return unscaledDeltaTime_; }

double Time::RealtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

Time::WallClock::time_point Time::UtcNow() {
  auto& source = WallSource();
  return source ? source() : WallClock::now();
}

void Time::SetWallClockSource(std::function<WallClock::time_point()> source) { WallSource() = std::move(source); }

int64_t Time::LocalUtcOffsetSeconds(WallClock::time_point when) {
  std::time_t t = WallClock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

void Time::BeginFrame(float measuredSeconds) {
  unscaledDeltaTime_ = fixedFrameTime_ > 0 ? fixedFrameTime_ : std::max(0.0f, measuredSeconds);
  // The cap comes before the scale: 0.5 s measured, capped to 1/3 and scaled by 2, gives about
  // 0.667.
  deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  ++frameCount_;
}

void Time::BeginFixedStep() { inFixedStep_ = true; }
void Time::EndFixedStep() { inFixedStep_ = false; }

// RealtimeSinceStartup is unaffected, since kProcessStart is constant.
void Time::Reset() {
  fixedDeltaTime_ = 0.02f;
  maximumDeltaTime_ = 1.0f / 3.0f;
  timeScale_ = 1.0f;
  fixedFrameTime_ = 0.0f;
  deltaTime_ = unscaledDeltaTime_ = 0.0f;
  frameCount_ = 0;
  time_ = unscaledTime_ = 0.0;
  inFixedStep_ = false;
  WallSource() = nullptr;
}

}  // namespace engine
