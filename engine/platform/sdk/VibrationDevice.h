#pragma once
// The device's vibration: the vibration plugin (has a vibrator, vibrate for a number of
// milliseconds, the device's default pulse) and the engine's handheld vibration with its support
// query. Any call may throw when the platform bridge fails; callers catch and report.

namespace engine::sdk {

class IVibrationDevice {
 public:
  virtual ~IVibrationDevice() = default;
  virtual bool HasVibrator() = 0;
  virtual void Vibrate(int milliseconds) = 0;
  virtual void VibrateDefault() = 0;
  virtual bool SupportsHandheldVibration() = 0;
  virtual void HandheldVibrate() = 0;
};

}  // namespace engine::sdk
