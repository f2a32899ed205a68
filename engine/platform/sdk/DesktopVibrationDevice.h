#pragma once
// Vibration on desktop systems, which have no vibrator: every pulse is written to the log
// ("vibration: 16 ms"), so a tester sees when the game would have vibrated. It reports a vibrator
// so that the game's vibration paths and its settings toggle stay reachable on desktop.
// Gamepad rumble through SDL haptics was left out on purpose: a controller that buzzes on every
// coin of a touch game surprises more than it helps.

#include "engine/platform/sdk/VibrationDevice.h"

namespace engine::sdk {

class DesktopVibrationDevice final : public IVibrationDevice {
 public:
  bool HasVibrator() override { return true; }
  void Vibrate(int milliseconds) override;
  void VibrateDefault() override;
  bool SupportsHandheldVibration() override { return true; }
  void HandheldVibrate() override;
};

}  // namespace engine::sdk
