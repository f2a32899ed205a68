#pragma once
// The device vibrator: a weak (16 ms) and a strong (125 ms) pulse and the device's default pulse,
// through the vibration plugin of the platform (engine::sdk::Sdks::Vibration()).
//
// Pulses closer together than minInterval (0.125 s, the strong pulse's length) are dropped: they
// would merge into one buzz anyway, and a burst of coins must not keep the motor running. The
// interval is measured on the engine's UTC clock; a clock that went backwards lets the next pulse
// through rather than silencing vibration until it catches up.
//
// Errors of the plugin (it crosses into the platform's native code) are logged and passed to
// OnError; they never reach the caller.

#include "engine/platform/sdk/VibrationDevice.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace Dovra::HyperCasual {

class Vibrator {
 public:
  static constexpr double minInterval = 0.125;

  // The shared instance, made on first use with the platform's vibration plugin.
  static Vibrator& Instance();
  explicit Vibrator(std::shared_ptr<engine::sdk::IVibrationDevice> device);

  // The device has a vibrator (asked once, at construction).
  bool Enabled() const { return enabled_; }

  int AndroidWeakDuration = 16;
  int AndroidStrongDuration = 125;
  // Settings of another platform's vibrator; kept so shared settings code compiles, not read here.
  bool IosOldVibratorReplacementEnabled = false;
  bool IosHasOldVibrator = false;
  std::function<void(const std::exception&)> OnError;

  void VibrateWeak();
  void VibrateStrong();
  void VibrateDefault();
  // Through the engine's handheld vibration, when the device supports it.
  void VibrateHandheld();

 private:
  bool CheckInterval();
  void OnErrorInner(const std::exception& e);
  template <class F>
  void Fire(F&& pulse);

  std::shared_ptr<engine::sdk::IVibrationDevice> device_;
  bool enabled_ = false;
  std::optional<std::chrono::system_clock::time_point> lastFireTime_;
};

}  // namespace Dovra::HyperCasual
