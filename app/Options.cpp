/*
 * Turns the command line into an AppOptions value by way of CLI11. Each option is bound to a
 * field, so a field whose option is absent keeps its default, and checks run on the raw text
 * before it is converted. Options that pack two values into one text, such as SECONDS:FILE, are
 * first collected as strings in locals and split only after the parse has succeeded. The timed
 * ones use the same parser for the check and for the final split, so the two cannot disagree about
 * what is valid.
 */
#include "app/Options.h"

#include "engine/core/Log.h"
#include "engine/platform/sdk/DesktopAdSdk.h"
#include "services/AbTests.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// The seconds before the first ':' of `text`, and the rest after it.
std::string SplitSeconds(const std::string& text, double& seconds, std::string& rest) {
  const auto colon = text.find(':');
  // A leading colon has to be refused here: strtod on empty text consumes nothing, which the end
  // test below would accept as a valid 0.
  if (colon == std::string::npos || colon == 0) return "must start with SECONDS:";
  const std::string head = text.substr(0, colon);
  char* end = nullptr;
  seconds = std::strtod(head.c_str(), &end);
  // The end pointer must reach the end of the text, which refuses "2x"; isfinite refuses "inf" and
  // "nan", which strtod reads happily. `seconds` has been written even when an error is returned.
  if (end != head.c_str() + head.size() || !std::isfinite(seconds) || seconds < 0)
    return "SECONDS must be a number of seconds, 0 or more";
  // Only the first colon splits, so a file name may contain more: "2.5:a:b.png" gives 2.5 and
  // "a:b.png".
  rest = text.substr(colon + 1);
  return {};
}

bool ReadFraction(const std::string& text, float& value) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The range test is written as a negation so that NaN, which fails both comparisons, is refused.
  // Empty text needs its own test because strtod reports no error for it. `value` is left alone on
  // failure.
  if (text.empty() || end != text.c_str() + text.size() || !(v >= 0 && v <= 1)) return false;
  value = static_cast<float>(v);
  return true;
}

// The whole text is one integer inside [lowest, highest]. CLI11's own conversion lets values
// beyond 64 bits through, so integers are checked on their text first.
CLI::Validator IntegerIn(int64_t lowest, int64_t highest) {
  return CLI::Validator(
      [lowest, highest](const std::string& text) {
        int64_t value = 0;
        // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused. It
        // reports overflow through ec, and the pointer test refuses trailing text such as "12x".
        auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value < lowest || value > highest)
          return "must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
        return std::string();
      },
      "");
}

// A finite number inside [lowest, highest]: "nan" compares false with every bound and would pass a
// range check.
CLI::Validator FiniteIn(double lowest, double highest) {
  return CLI::Validator(
      [lowest, highest](const std::string& text) {
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < lowest ||
            value > highest)
          return fmt::format("must be a number from {} to {}", lowest, highest);
        return std::string();
      },
      "");
}

}  // namespace

std::string ParseTimedTap(const std::string& text, TimedTap& tap) {
  std::string rest;
  // Traced on "1.5:0.25,0.8": seconds becomes 1.5, rest is "0.25,0.8", and the comma splits that
  // into x 0.25 and y 0.8. On an error the tap may already be partly filled, so callers should use
  // it only when the returned text is empty.
  if (auto error = SplitSeconds(text, tap.seconds, rest); !error.empty()) return error;
  const auto comma = rest.find(',');
  if (comma == std::string::npos || !ReadFraction(rest.substr(0, comma), tap.x) ||
      !ReadFraction(rest.substr(comma + 1), tap.y))
    return "X,Y must be two fractions of the screen from 0 to 1";
  return {};
}

std::string ParseTimedFile(const std::string& text, TimedFile& timed) {
  if (auto error = SplitSeconds(text, timed.seconds, timed.file); !error.empty()) return error;
  // "3:" passes the split with an empty rest, so the missing name is caught here.
  if (timed.file.empty()) return "FILE is missing";
  return {};
}

std::optional<int> ParseOptions(const std::vector<std::string>& args, AppOptions& o, std::string& output,
                                bool& isError) {
  CLI::App app{"jetflight: steer a ragdoll man through a course on a jetpack", args.empty() ? "jetflight" : args[0]};
  app.add_flag("--headless", o.headless, "Run without a window, GL context or audio device");
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  app.add_option("--frames", o.frames, "Quit after N frames")->check(IntegerIn(0, kMax64));
  app.add_option("--seconds", o.seconds, "Quit once game time reaches SECONDS")
      ->check(FiniteIn(0, 1e9))
      ->type_name("SECONDS");
  // The range starts above 0, so the default of 0, which means real frame times, cannot be
  // requested by number.
  app.add_option("--fixed-dt", o.fixedDt, "Make every frame last exactly SECONDS of game time (deterministic runs)")
      ->check(FiniteIn(0.0001, 1.0))
      ->type_name("SECONDS");
  app.add_option("--data-dir", o.dataDir, "Keep saved data in DIR instead of the user's data folder")
      ->type_name("DIR");
  app.add_option("--seed", o.seed, "Seed the shared random generator");
  app.add_option("--log-level", o.logLevel, "Lowest level written: info, warning, error or exception")
      ->check([](const std::string& v) {
        engine::LogType t;
        return engine::ParseLogType(v, t) ? std::string() : "must be info, warning, error or exception";
      })
      ->type_name("LEVEL");
  app.add_option("--log-file", o.logFile, "Also append the log to FILE")->type_name("FILE");
  app.add_option("--ab", o.abOverrides, "Force an A/B test's value for this run (repeatable), e.g. --ab Control3=5")
      ->type_name("PREFIX=VALUE")
      ->take_all()
      ->check([](const std::string& v) {
        std::string prefix, value;
        // Two stages: first the shape of the text, then AbTests judges the pair itself and its
        // message is passed on as the reason for refusal.
        if (!AbTests::ParseOverride(v, prefix, value)) return std::string("must look like Prefix=value");
        return AbTests::CheckOverride(prefix, value);
      });
  app.add_option("--width", o.width, "Window width in points")->check(CLI::Range(64, 16384));
  app.add_option("--height", o.height, "Window height in points")->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", o.fullscreen, "Fill the screen (desktop resolution)");
  app.add_flag("--autopilot", o.autopilot, "Fly the man by synthesised touches along the course to the goal");
  app.add_option("--quit-after-levels", o.quitAfterLevels, "Quit once N levels have been played to their end")
      ->check(IntegerIn(0, kMax64));
  // The upper bound matches the 32-bit field, so a value that passes the check also fits when it
  // is converted.
  app.add_option("--level", o.level, "Start at normal level N (0 = the first), saved as the player's level index")
      ->check(IntegerIn(0, std::numeric_limits<int32_t>::max()));
  // Holds the raw SECONDS:DIR text; it is checked during the parse and divided between
  // shotInterval and shotDir afterwards.
  std::string shotSpec;
  app.add_option("--screenshot-every", shotSpec, "Windowed: write a PNG every SECONDS of game time into DIR (0000.png, ...)")
      ->type_name("SECONDS:DIR")
      ->check([](const std::string& v) {
        const auto colon = v.find(':');
        if (colon == std::string::npos || colon + 1 == v.size()) return std::string("must look like SECONDS:DIR");
        char* end = nullptr;
        const float s = std::strtof(v.c_str(), &end);
        // The number must stop exactly at the colon, as in "0.5:shots". `!(s > 0)` refuses zero
        // and NaN, and also ":dir", where strtof reads nothing and returns 0.
        if (end != v.c_str() + colon || !(s > 0) || !std::isfinite(s)) return std::string("SECONDS must be a positive number");
        return std::string();
      });
  app.add_option("--frame-stats", o.frameStatsFile,
                 "Windowed: at exit, write per-frame view statistics (horizon, sky, sea, flattest colour) to FILE")
      ->type_name("FILE");
  app.add_option("--skin", o.skin, "Fly this run with skin ID (5 is the hero), owned or not; nothing saved changes")
      ->check(IntegerIn(1, std::numeric_limits<int32_t>::max()))
      ->type_name("ID");
  app.add_option("--report", o.reportFile, "At exit, write a JSON summary of the run (frames, times, levels) to FILE")
      ->type_name("FILE");
  app.add_option("--ads", o.ads,
                 "How the desktop advertisement stand-in answers: fill (every load fills), nofill (none does) "
                 "or hang (shown advertisements never report their end)")
      ->check([](const std::string& v) {
        // The parsed behaviour serves only to accept or refuse the word here; the option itself is
        // stored as text.
        return engine::sdk::DesktopAdSdk::ParseBehaviour(v) ? std::string() : "must be fill, nofill or hang";
      })
      ->type_name("fill|nofill|hang");
  app.add_option("--screenshot", o.screenshot, "At exit, write the last rendered frame to FILE as a PNG")
      ->type_name("FILE");
  app.add_flag("--long", o.longSequence, "Start in the long-level sequence, as its button does (--level N: long level N)");
  // The options below hold references to these vectors, so they must stay alive until parse has
  // returned.
  std::vector<std::string> taps, shots, dumps;
  app.add_option("--tap", taps, "At game time SECONDS, tap at X,Y (fractions of the screen, y from the top); repeatable")
      ->type_name("SECONDS:X,Y")
      ->take_all()
      ->check([](const std::string& v) {
        TimedTap t;
        return ParseTimedTap(v, t);
      });
  app.add_option("--screenshot-at", shots, "Write the frame shown when game time reaches SECONDS to FILE; repeatable")
      ->type_name("SECONDS:FILE")
      ->take_all()
      ->check([](const std::string& v) {
        TimedFile t;
        return ParseTimedFile(v, t);
      });
  app.add_option("--ui-dump-at", dumps,
                 "Write the interface as it stands when game time reaches SECONDS to FILE as JSON; repeatable")
      ->type_name("SECONDS:FILE")
      ->take_all()
      ->check([](const std::string& v) {
        TimedFile t;
        return ParseTimedFile(v, t);
      });
  app.add_option("--screen-dpi", o.screenDpi, "Take the screen's physical dpi to be DPI (a phone's), for quality control")
      ->check(FiniteIn(1, 10000))
      ->type_name("DPI");
  app.add_option("--quality-rung", o.qualityRung,
                 "Hold the render quality N steps down the quality ladder from its best for this run (measurements)")
      ->check(IntegerIn(0, 64));
  app.add_option("--slow-gpu", o.slowGpu,
                 "Make each frame's 3D image cost FACTOR times its measured time, as on a slower GPU (windowed runs)")
      ->check(FiniteIn(1, 1000))
      ->type_name("FACTOR");
  app.add_option("--debug-password", o.debugPassword,
                 "The tap sequence (digits 1-9 on a 3x3 grid, 1 at the bottom left) that opens the debug menu; "
                 "\"\" turns the menu off")
      ->check([](const std::string& v) {
        // Empty text passes, since it has no character outside the digits, and so the documented
        // "" is accepted.
        return v.find_first_not_of("123456789") == std::string::npos ? std::string() : "must be digits 1 to 9";
      })
      ->type_name("DIGITS");
  app.add_option("--ui-dump", o.uiDump, "At exit, write the interface as it stands (objects, rects, texts) to FILE as JSON")
      ->type_name("FILE");
  app.add_option("--render-thumbnails", o.renderThumbnails,
                 "Render the picture of every skin of the skin tables into DIR as PNGs, then quit")
      ->type_name("DIR");

  // Drops the program name in args[0]; the test for empty args keeps the start iterator from
  // moving past the end.
  std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  std::reverse(rest.begin(), rest.end());  // CLI11 takes a reversed vector
  std::ostringstream out, err;
  try {
    app.parse(rest);
  } catch (const CLI::ParseError& e) {
    // Writes the help text to `out` or the error message to `err` rather than to the console, so
    // the caller decides where it goes. The code it returns is not used, because every error here
    // ends in status 2.
    int code = app.exit(e, out, err);
    // CLI11 reports --help by throwing as well, with the exit code Success; this test separates it
    // from real errors.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      output = out.str();
      isError = false;
      return 0;
    }
    (void)code;
    output = err.str() + "Run with --help for the options.\n";
    isError = true;
    return 2;
  }
  // Without the option shotSpec is empty, no colon is found and both fields keep their defaults.
  // "0.5:shots" gives an interval of 0.5 and the folder "shots".
  if (const auto colon = shotSpec.find(':'); colon != std::string::npos) {
    o.shotInterval = std::strtof(shotSpec.substr(0, colon).c_str(), nullptr);
    o.shotDir = shotSpec.substr(colon + 1);
  }
  // The returned errors can be ignored: each text has already passed the same parser as a check.
  // emplace_back returns the new element, which is filled in place.
  for (const auto& text : taps) ParseTimedTap(text, o.taps.emplace_back());
  for (const auto& text : shots) ParseTimedFile(text, o.screenshotsAt.emplace_back());
  for (const auto& text : dumps) ParseTimedFile(text, o.uiDumpsAt.emplace_back());
  return std::nullopt;
}
