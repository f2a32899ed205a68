#pragma once
// The command line's --tap: at each given game time, one finger presses and releases at a point
// given as fractions of the screen (y from the top), injected into the engine's input like a real
// touch, so it goes through the interface's input module, buttons and the full-screen handler.
// Runs in the poll stage after the window's events; the touch lands in the frame that starts once
// game time has reached the tap's time.

#include "app/Options.h"

#include <vector>

class TapScript {
 public:
  // A finger id no real or autopiloted finger uses while a script runs.
  static constexpr int kFingerId = 9;

  explicit TapScript(std::vector<TimedTap> taps);
  // Once per frame; `gameTime` is the game time reached so far.
  void Step(double gameTime, int screenWidth, int screenHeight);
  bool Done() const { return next_ >= taps_.size(); }

 private:
  std::vector<TimedTap> taps_;  // in time order
  size_t next_ = 0;
};
