/*
 * Turns each vibration call into one info line in the log, with a length only where the caller
 * gives one.
 */
#include "engine/platform/sdk/DesktopVibrationDevice.h"

#include "engine/core/Log.h"

namespace engine::sdk {

void DesktopVibrationDevice::Vibrate(int milliseconds) { Log::Info("vibration: {} ms", milliseconds); }
void DesktopVibrationDevice::VibrateDefault() { Log::Info("vibration: device default"); }
void DesktopVibrationDevice::HandheldVibrate() { Log::Info("vibration: handheld"); }

}  // namespace engine::sdk
