#pragma once
// Facts about the running application that the host sets and the game reads: versions, paths,
// frame-rate target, screen, focus, low-memory notices, network reachability and language.
//
// The host (app/) fills these in at start and keeps them current (focus and screen changes from
// its window events). Without a host the values are headless defaults, so tests and tools run.
// All functions are safe from any thread; subscribers are called on the thread that reports the
// change (the host's main thread), outside any lock, so they may subscribe, unsubscribe or read.

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Language.h"
#include "engine/platform/NetworkReachability.h"

namespace engine {

// The display. Headless default: a 540x960 portrait phone screen of 160 dpi at 60 Hz.
struct ScreenInfo {
  int width = 540;
  int height = 960;
  float dpi = 160.0f;
  // Refresh rate as a ratio, as displays report it (59.94 Hz is 60000/1001).
  int refreshNumerator = 60;
  int refreshDenominator = 1;

  // 0 when the denominator is 0 (a display that does not know).
  double RefreshRateHz() const;
};

class Application {
 public:
  // The game's version ("0.1.0"), the engine's name and version.
  static std::string Version();
  static std::string EngineName();
  static std::string EngineVersion();

  // "Linux", "Windows", "Mac OS X", "Android", "iOS" ... (the SDL platform name).
  static std::string Platform();
  // Desktop systems have a window that can lose focus; phones do not.
  static bool IsDesktopPlatform();

  // The folder for saved data (settings, ghosts); empty until the host sets it.
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  // The resource root (the assets folder); empty until the host sets it.
  static std::string DataPath();
  static void SetDataPath(const std::string& path);

  // Frames per second the frame loop aims at; -1 (the default) means the platform's default pace.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  static ScreenInfo Screen();
  static void SetScreen(const ScreenInfo& screen);

  // True until the host reports otherwise. Subscribers hear only real changes.
  static bool HasFocus();
  static void SetFocus(bool focused);
  static int OnFocusChanged(std::function<void(bool focused)> subscriber);

  // The host calls NotifyLowMemory when the system asks the app to free memory.
  static int OnLowMemory(std::function<void()> subscriber);
  static void NotifyLowMemory();

  // Removes a focus or low-memory subscriber by the id its subscription returned.
  static void Unsubscribe(int id);

  // Read from the network interfaces (see NetworkReachability.h) unless an override is set (tests,
  // a debug switch). A reading is reused for one second: it costs about 60 us, and callers may ask
  // every frame.
  static NetworkReachability InternetReachability();
  static void SetInternetReachabilityOverride(std::optional<NetworkReachability> value);

  // From the locale environment (see Language.h) unless an override is set.
  static Language SystemLanguage();
  static void SetSystemLanguageOverride(std::optional<Language> value);
};

}  // namespace engine
