#pragma once
// Weak and strong vibration pulses that honour the player's vibration setting. The system service
// implements it (its save data holds the setting) on top of Vibrator; the game checks HasVibrator
// before asking for pulses.

namespace Dovra::HyperCasual {

class IVibrator {
 public:
  virtual ~IVibrator() = default;
  virtual bool HasVibrator() const = 0;
  virtual bool VibrationEnabled() const = 0;
  virtual void SetEnableVibration(bool enabled) = 0;
  virtual void VibrateWeak() = 0;
  virtual void VibrateStrong() = 0;
};

}  // namespace Dovra::HyperCasual
