/*
 * Every pulse goes through Fire, which checks the device and the shared interval, then catches the
 * plugin's std::exception failures.
 */
#include "services/Vibrator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/sdk/Sdks.h"

namespace Dovra::HyperCasual {

Vibrator& Vibrator::Instance() {
  static Vibrator instance(engine::sdk::Sdks::Vibration());
  return instance;
}

Vibrator::Vibrator(std::shared_ptr<engine::sdk::IVibrationDevice> device) : device_(std::move(device)) {
  if (!device_) return;
  try {
    enabled_ = device_->HasVibrator();
  } catch (const std::exception& e) {
    OnErrorInner(e);
  }
}

bool Vibrator::CheckInterval() {
  auto now = engine::Time::UtcNow();
  if (lastFireTime_) {
    std::chrono::duration<double> since = now - *lastFireTime_;
    // A pulse 0.1 s after the last is dropped; one at 0.125 s passes.
    if (since.count() >= 0 && since.count() < minInterval) return false;
  }
  // Dropped pulses leave this time alone, so a steady stream of requests still fires at intervals
  // instead of being held off for good.
  lastFireTime_ = now;
  return true;
}

void Vibrator::OnErrorInner(const std::exception& e) {
  engine::Log::Exception(std::string("Vibrator: ") + e.what());
  if (OnError) OnError(e);
}

template <class F>
void Vibrator::Fire(F&& pulse) {
  // CheckInterval stands last because it records the time when it passes.
  if (!enabled_ || !device_ || !CheckInterval()) return;
  try {
    pulse(*device_);
  } catch (const std::exception& e) {
    OnErrorInner(e);
  }
}

void Vibrator::VibrateWeak() {
  Fire([this](engine::sdk::IVibrationDevice& d) { d.Vibrate(AndroidWeakDuration); });
}

void Vibrator::VibrateStrong() {
  Fire([this](engine::sdk::IVibrationDevice& d) { d.Vibrate(AndroidStrongDuration); });
}

void Vibrator::VibrateDefault() {
  Fire([](engine::sdk::IVibrationDevice& d) { d.VibrateDefault(); });
}

void Vibrator::VibrateHandheld() {
  Fire([](engine::sdk::IVibrationDevice& d) {
    // The interval is already taken here, so even an unsupported call holds back the next pulse.
    if (d.SupportsHandheldVibration()) d.HandheldVibrate();
  });
}

}  // namespace Dovra::HyperCasual
