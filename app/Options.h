#pragma once
// The command line of the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A finger that presses and releases at (x, y), fractions of the screen with y from the top, when
// game time first reaches `seconds`.
struct TimedTap {
  double seconds = 0;
  float x = 0, y = 0;
  bool operator==(const TimedTap&) const = default;
};
// Something written to `file` when game time first reaches `seconds`: the frame as shown (a PNG),
// or the interface as it stands (JSON).
struct TimedFile {
  double seconds = 0;
  std::string file;
  bool operator==(const TimedFile&) const = default;
};
using TimedScreenshot = TimedFile;

struct AppOptions {
  bool headless = false;
  int64_t frames = 0;  // 0: run until asked to quit
  double seconds = 0;  // quit once game time reaches this (0: no limit)
  float fixedDt = 0;   // 0: frames take the time they take
  std::string dataDir;
  std::optional<uint32_t> seed;
  std::string logLevel = "info";
  std::string logFile;
  // "Prefix=value" pairs that force an A/B test's value for this run only.
  std::vector<std::string> abOverrides;
  // Window (ignored headless): size in window points, portrait phone by default.
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string screenshot;  // PNG of the last rendered frame, written at exit
  bool autopilot = false;       // fly the man by synthesised touches
  int64_t quitAfterLevels = 0;  // 0: no limit
  std::string reportFile;       // JSON summary of the run, written at exit
  // Start the normal level sequence at this index (0 = Level1), stored as the saved level index
  // so the run continues from there as a player's would.
  std::optional<int32_t> level;
  bool longSequence = false;  // start in the long-level sequence (with --level N: long level N)
  // Interface testing: taps, screenshots and interface dumps at given game times, and the
  // interface as JSON at exit.
  std::vector<TimedTap> taps;
  std::vector<TimedScreenshot> screenshotsAt;
  std::vector<TimedFile> uiDumpsAt;
  std::string uiDump;
  // How the desktop advertisement stand-in answers: "fill", "nofill" or "hang".
  std::string ads = "fill";
  // Windowed runs: a PNG every `shotInterval` seconds of game time into `shotDir` (contact sheets).
  float shotInterval = 0;
  std::string shotDir;
  std::string frameStatsFile;  // per-frame view statistics (horizon, sky, sea, flat colour), JSON
  // Fly every level of this run with this skin id, as if the player had chosen it, without
  // owning it: nothing saved changes.
  std::optional<int32_t> skin;
  // Render the skin lists' pictures into this folder and quit (needs a window; see SkinThumbnails.h).
  std::string renderThumbnails;
  // Quality control testing: the screen's physical dpi as the game sees it (0: the display's),
  // a quality rung held for the run (steps down from the best), a GPU this many times slower than
  // the machine's (1: as it is), and the debug menu's tap sequence for this run ("" turns it off).
  float screenDpi = 0;
  std::optional<int32_t> qualityRung;
  float slowGpu = 1;
  std::optional<std::string> debugPassword;
};

// "SECONDS:X,Y" and "SECONDS:FILE"; empty on success, else why the text is refused.
std::string ParseTimedTap(const std::string& text, TimedTap& tap);
std::string ParseTimedFile(const std::string& text, TimedFile& timed);

// Parses the arguments. Returns nullopt to go on running; otherwise the exit status the program
// should end with (0 after --help, 2 for an unknown option or a bad value), with the text to print
// in `output` (and whether it belongs on stderr in `isError`).
std::optional<int> ParseOptions(const std::vector<std::string>& args, AppOptions& options, std::string& output,
                                bool& isError);
