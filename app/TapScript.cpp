/*
 * Sorts the taps by time once, then plays them through an index that only moves forward, so each
 * tap is injected once, as a press and release at the same point.
 */
#include "app/TapScript.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <algorithm>

TapScript::TapScript(std::vector<TimedTap> taps) : taps_(std::move(taps)) {
  std::stable_sort(taps_.begin(), taps_.end(), [](const TimedTap& a, const TimedTap& b) { return a.seconds < b.seconds; });
}

void TapScript::Step(double gameTime, int screenWidth, int screenHeight) {
  // One tap a frame: two taps in one frame would be one finger pressed twice.
  if (Done() || gameTime + 1e-6 < taps_[next_].seconds) return;
  const TimedTap& tap = taps_[next_++];
  // The fraction counts down from the top and the touch position up from the bottom: y 0.25 on a
  // 1000-pixel-high screen gives 750.
  const engine::Vector2 at(tap.x * static_cast<float>(screenWidth), (1 - tap.y) * static_cast<float>(screenHeight));
  engine::Input::InjectTouch(kFingerId, engine::TouchPhase::Began, at);
  engine::Input::InjectTouch(kFingerId, engine::TouchPhase::Ended, at);
  engine::Log::Info("tap: {:.3f},{:.3f} at {:.3f} s ({:.0f},{:.0f} px)", tap.x, tap.y, gameTime, at.x, at.y);
}
