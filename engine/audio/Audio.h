#pragma once
// The audio output device. The host opens it once at start (not in headless runs) and closes it
// at exit; ResetOutput() closes and reopens it, for instance after an advertisement or a change of
// headphones, and sources that were playing carry on from where they were.
//
// When no device opens the game runs silent and says so once in the log. Sources then keep
// their state on the frame clock (see AudioSource), so game logic behaves the same either way.

#include <string>

namespace engine {

class AudioClip;
class AudioSource;

class Audio {
 public:
  // Opens the default output device; false (logged once per process) when none opens.
  static bool Open();
  // Closes the device; sources keep their state on the frame clock. ResetOutput no longer reopens.
  static void Close();
  // Closes and reopens the output that Open() opened; does nothing if Open() was never called.
  static bool ResetOutput();
  static bool IsOpen();
  // The name of the open device, empty without one.
  static std::string DeviceName();

  // ---- used by AudioSource and AudioClip ----
  static void Track(AudioSource* source);
  static void Untrack(AudioSource* source);
  static void Track(AudioClip* clip);
  static void Untrack(AudioClip* clip);
};

}  // namespace engine
