/*
 * Feeds command lines to ParseOptions and checks what comes back: a status, the filled options and
 * a message. A missing status means the arguments were accepted; a present one is the exit code, 0
 * for help and 2 for bad input. Parse starts each call from fresh options, so no case sees values
 * left by another, and an empty argument list shows the defaults. The tables of bad input pair
 * arguments with a piece of the expected message, so a refusal for the wrong reason fails too.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

// Everything one call to ParseOptions hands back. When status is set, the tests read output for
// the message; otherwise they read options.
struct Parsed {
  std::optional<int> status;
  AppOptions options;
  std::string output;
  bool isError = false;
};

// Takes the arguments by value because it puts a program name in front, where argv[0] would stand;
// callers pass only what follows it.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "jetflight");
  Parsed p;
  p.status = ParseOptions(args, p.options, p.output, p.isError);
  return p;
}

TEST(Options, ReadsEveryOption) {
  auto p = Parse({"--headless", "--frames", "100", "--fixed-dt", "0.02", "--data-dir", "/tmp/x", "--seed", "7",
                  "--log-level", "warning", "--ab", "Control3=3", "--ab", "Coin=5", "--quit-after-levels", "3",
                  "--report", "/tmp/r.json", "--skin", "5"});
  // This asks whether the optional holds a value, so even a status of 0 would fail here.
  ASSERT_FALSE(p.status);
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 100);
  EXPECT_FLOAT_EQ(p.options.fixedDt, 0.02f);
  EXPECT_EQ(p.options.dataDir, "/tmp/x");
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_EQ(p.options.logLevel, "warning");
  // A repeated --ab adds to the list instead of replacing the earlier one, and each "Prefix=value"
  // text is kept whole, in command line order.
  EXPECT_EQ(p.options.abOverrides, (std::vector<std::string>{"Control3=3", "Coin=5"}));
  EXPECT_EQ(p.options.quitAfterLevels, 3);
  EXPECT_EQ(p.options.reportFile, "/tmp/r.json");
  EXPECT_EQ(p.options.skin, 5);
  EXPECT_FALSE(Parse({}).options.skin) << "without --skin the saved choice flies";
}

TEST(Options, BadInputExitsWithStatusTwoAndSaysWhy) {
  // The long numbers sit just past integer limits: 2147483648 is 2^31, 9223372036854775808 is
  // 2^63, and 18446744073709551616 is 2^64, which would wrap to 0 in an unsigned 64-bit value.
  // They must be refused, not wrapped or clamped.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "many"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--log-level", "chatty"}, "info, warning, error or exception"},
      {{"--seed"}, "--seed"},
      {{"--ab", "Control"}, "Prefix=value"},
      // A typo must not pass silently, nor a value a number test cannot read.
      {{"--ab", "Coins=4"}, "no A/B test \"Coins\""},
      {{"--ab", "Coin=abc"}, "whole number"},
      {{"--ab", "Coin=4.5"}, "whole number"},
      {{"--quit-after-levels", "-1"}, "--quit-after-levels"},
      // A run that silently became real-time, or would never end.
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "inf"}, "--fixed-dt"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--frames", "9223372036854775808"}, "--frames"},
      {{"--frames", "1e9"}, "--frames"},
      {{"--quit-after-levels", "18446744073709551616"}, "--quit-after-levels"},
      {{"--level", "2147483648"}, "--level"},
      {{"--ads", "fills"}, "must be fill, nofill or hang"},
      {{"--skin", "0"}, "--skin"},
      {{"--skin", "hero"}, "--skin"},
      {{"--skin", "2147483648"}, "--skin"},
  };
  for (const auto& c : cases) {
    auto p = Parse(c.args);
    // Stops the test at the first accepted bad input, since reading the value of an empty optional
    // below would be undefined.
    ASSERT_TRUE(p.status) << c.args[0];
    EXPECT_EQ(*p.status, 2) << c.args[0];
    EXPECT_TRUE(p.isError);
    EXPECT_NE(p.output.find(c.mentions), std::string::npos) << p.output;
  }
}

// Values outside a test's own groups are what forcing is for; text tests take any text; a test that
// nothing reads may be forced (the game warns when it reads the values).
TEST(Options, ForcedValuesOutsideATestsGroupsAreAccepted) {
  auto p = Parse({"--ab", "Coin=2", "--ab", "Control3=-1", "--ab", "SkinTable=Mine", "--ab", "Camera=1"});
  ASSERT_FALSE(p.status) << p.output;
  // An override that was accepted but dropped would still leave the status empty, so the count is
  // checked as well.
  EXPECT_EQ(p.options.abOverrides.size(), 4u);
}

TEST(Options, InterfaceTestingOptions) {
  // Covers the edges of the timed forms: time 0, the positions 0 and 1 themselves, and a file name
  // with a colon. "0.5:dir/b:c.png" splits at its first colon into 0.5 and "dir/b:c.png".
  auto p = Parse({"--tap", "1.5:0.25,0.9", "--tap", "0:1,0", "--screenshot-at", "2:a.png", "--screenshot-at",
                  "0.5:dir/b:c.png", "--ui-dump", "ui.json", "--ui-dump-at", "3:at3.json", "--long"});
  ASSERT_FALSE(p.status) << p.output;
  // Entries stay in the order given, not sorted by time: the tap at 1.5 comes before the one at 0.
  EXPECT_EQ(p.options.taps, (std::vector<TimedTap>{{1.5, 0.25f, 0.9f}, {0, 1, 0}}));
  EXPECT_EQ(p.options.screenshotsAt, (std::vector<TimedScreenshot>{{2, "a.png"}, {0.5, "dir/b:c.png"}}));
  EXPECT_EQ(p.options.uiDump, "ui.json");
  EXPECT_EQ(p.options.uiDumpsAt, (std::vector<TimedFile>{{3, "at3.json"}}));
  EXPECT_TRUE(p.options.longSequence);
  EXPECT_FALSE(Parse({}).options.longSequence);

  // The expected text tells which half was refused: "1:0.5,1.5" has a good time but a Y above 1,
  // so the message speaks of X,Y, while "0.5,0.5" has no colon and so lacks its "SECONDS:" part.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } bad[] = {
      {{"--tap", "1:0.5"}, "X,Y"},
      {{"--tap", "1:0.5,1.5"}, "X,Y"},
      {{"--tap", "1:-0.1,0.5"}, "X,Y"},
      {{"--tap", "0.5,0.5"}, "SECONDS:"},
      {{"--tap", "-1:0.5,0.5"}, "SECONDS"},
      {{"--tap", "soon:0.5,0.5"}, "SECONDS"},
      {{"--screenshot-at", "2:"}, "FILE"},
      {{"--screenshot-at", "a.png"}, "SECONDS:"},
      {{"--ui-dump-at", "-2:a.json"}, "SECONDS"},
      {{"--ui-dump-at", "2:"}, "FILE"},
  };
  for (const auto& c : bad) {
    auto b = Parse(c.args);
    // Names the value, not the option, because several rows share the same option.
    ASSERT_TRUE(b.status) << c.args[1];
    EXPECT_EQ(*b.status, 2);
    EXPECT_NE(b.output.find(c.mentions), std::string::npos) << b.output;
  }
}

TEST(Options, SkinAndThumbnailOptions) {
  auto p = Parse({"--skin", "9", "--render-thumbnails", "out/pictures"});
  ASSERT_FALSE(p.status) << p.output;
  EXPECT_EQ(p.options.skin, 9);
  EXPECT_EQ(p.options.renderThumbnails, "out/pictures");
  // Without the option there is no value at all, which differs from an id of 0, refused below.
  EXPECT_FALSE(Parse({}).options.skin);
  for (const char* bad : {"0", "-2", "hero"}) {
    auto b = Parse({"--skin", bad});
    ASSERT_TRUE(b.status) << bad;
    EXPECT_EQ(*b.status, 2);
    EXPECT_NE(b.output.find("--skin"), std::string::npos) << b.output;
  }
}

TEST(Options, TheDesktopAdvertisementsFillUnlessToldOtherwise) {
  EXPECT_EQ(Parse({}).options.ads, "fill");
  for (const char* behaviour : {"fill", "nofill", "hang"}) EXPECT_EQ(Parse({"--ads", behaviour}).options.ads, behaviour);
}

TEST(Options, QualityTestingOptions) {
  const AppOptions none = Parse({}).options;
  EXPECT_EQ(none.screenDpi, 0);
  // Unset is distinct from any rung number, so a forced rung can be told from none.
  EXPECT_FALSE(none.qualityRung);
  EXPECT_EQ(none.slowGpu, 1);
  EXPECT_FALSE(none.debugPassword) << "the scene's sequence";
  EXPECT_EQ(none.seconds, 0);
  auto p = Parse({"--screen-dpi", "420", "--quality-rung", "3", "--slow-gpu", "12.5", "--debug-password", "7913",
                  "--seconds", "9.5"});
  ASSERT_FALSE(p.status) << p.output;
  EXPECT_FLOAT_EQ(p.options.screenDpi, 420);
  EXPECT_EQ(p.options.qualityRung, 3);
  EXPECT_FLOAT_EQ(p.options.slowGpu, 12.5f);
  EXPECT_EQ(p.options.debugPassword, "7913");
  EXPECT_DOUBLE_EQ(p.options.seconds, 9.5);
  // The password has three states: absent, as checked above, present but empty, and present with
  // digits. Turning the empty text into an absent value would fail here.
  EXPECT_EQ(Parse({"--debug-password", ""}).options.debugPassword, "") << "turns the menu off";
  // Digits alone do not make a password valid, as "1230" shows. A "nan" compares false with
  // everything, so a plain "not above zero" test would let it through. The slow-down factor may
  // not go below its default of 1.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--debug-password", "12a"},
                                                                {"--debug-password", "1230"},
                                                                {"--screen-dpi", "0"},
                                                                {"--screen-dpi", "nan"},
                                                                {"--quality-rung", "-1"},
                                                                {"--slow-gpu", "0.5"},
                                                                {"--seconds", "-2"}}) {
    auto bad = Parse(args);
    ASSERT_TRUE(bad.status) << args[0] << " " << args[1];
    EXPECT_EQ(*bad.status, 2);
    // The message must name the option at fault, so the argument itself serves as the expected
    // text.
    EXPECT_NE(bad.output.find(args[0]), std::string::npos) << bad.output;
  }
}

TEST(Options, HelpExitsWithZero) {
  auto p = Parse({"--help"});
  // Help sets a status although nothing went wrong: the caller has to stop instead of starting the
  // game.
  ASSERT_TRUE(p.status);
  EXPECT_EQ(*p.status, 0);
  EXPECT_NE(p.output.find("--headless"), std::string::npos);
}

}  // namespace

TEST(Options, WindowOptionsDefaultToAPortraitPhoneAndRefuseSillySizes) {
  auto d = Parse({});
  ASSERT_FALSE(d.status);
  EXPECT_EQ(d.options.width, 540);
  EXPECT_EQ(d.options.height, 960);
  EXPECT_FALSE(d.options.fullscreen);
  auto p = Parse({"--width", "720", "--height", "1280", "--fullscreen", "--screenshot", "out.png"});
  ASSERT_FALSE(p.status);
  EXPECT_EQ(p.options.width, 720);
  EXPECT_EQ(p.options.height, 1280);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_EQ(p.options.screenshot, "out.png");
  // The first entry spells out its type so that the loop's list has an element type to deduce; the
  // other braces then convert to it.
  for (auto bad : {std::vector<std::string>{"--width", "0"}, {"--height", "-5"}, {"--width", "wide"}}) {
    auto b = Parse(bad);
    // Comparing the optional itself with 2 also fails cleanly when it is empty, so no separate
    // check is needed first.
    EXPECT_EQ(b.status, 2) << bad[0] << " " << bad[1];
  }
}
