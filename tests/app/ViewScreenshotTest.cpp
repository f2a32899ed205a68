// The screens a player sees, end to end: the game binary under SDL's offscreen driver, each main
// view variant (SimpleUiVersion 0, 4, 5 by CoinVersion 0, 4, 6) screenshotted, its parts found by
// --ui-dump and checked in the real pixels; a tap on the long-level button; the stars and the coin
// flight after a clear.
#include "ScreenTest.h"

namespace {

using namespace screentest;
using ViewScreenshotTest = ScreenTest;

TEST_F(ViewScreenshotTest, EveryMainViewVariantShowsItsPartsInRealPixels) {
  for (const char* simpleUi : {"0", "4", "5"}) {
    for (const char* coin : {"0", "4", "6"}) {
      const std::string variant = std::string("SimpleUi=") + simpleUi + " Coin=" + coin;
      SCOPED_TRACE(variant);
      const std::string name = std::string("s") + simpleUi + "c" + coin;
      const fs::path shotFile = dir / (name + ".png"), dumpFile = dir / (name + ".json");
      ASSERT_EQ(Run("--level 3 --frames 45 --ab SimpleUi=" + std::string(simpleUi) + " --ab Coin=" + coin +
                        " --screenshot '" + shotFile.string() + "' --ui-dump '" + dumpFile.string() + "'",
                    name),
                0);
      Screenshot shot(shotFile);
      ASSERT_TRUE(shot.Ok());
      const Json dump = Load(dumpFile);
      ASSERT_TRUE(dump.is_object());
      const std::string view = std::string(simpleUi) == "0" ? "MainUIView" : std::string(simpleUi) == "4"
                                                                                 ? "SimpleMainUIView"
                                                                                 : "SimpleMainUIView2";
      ASSERT_TRUE(Find(dump, "UIViewRoot/" + view)) << "the variant's view is open";
      const bool coins = std::string(coin) != "0";

      // Level 3 is past the skin level: skin and long-level buttons, the long one locked.
      EXPECT_TRUE(Blue(PixelIn(shot, dump, view + "/Skin", 0.1, 0.5)));
      EXPECT_TRUE(Green(PixelIn(shot, dump, view + "/LongLevel", 0.1, 0.5)));
      EXPECT_TRUE(Gold(PixelIn(shot, dump, "LongLevel/Lock/Icon", 0.25, 0.3))) << "the lock";
      EXPECT_FALSE(Drawn(dump, view + "/NormalLevel"));
      // The man stands on the start pad: the retry button shows.
      EXPECT_TRUE(Orange(PixelIn(shot, dump, view + "/Retry", 0.1, 0.5)));

      // With coins the full view shows the counter with the saved coins (none yet); the simple
      // views keep it hidden until coins come in. Without coins: the level number on a white card.
      const bool counter = coins && std::string(simpleUi) == "0";
      EXPECT_EQ(Drawn(dump, view + "/CoinCount"), counter);
      if (counter) {
        EXPECT_TRUE(Gold(PixelIn(shot, dump, "CoinCount/Icon", 0.5, 0.3)));
        EXPECT_EQ((*Find(dump, "CoinCount/Text"))["text"], "0");
      }
      EXPECT_EQ(Drawn(dump, view + "/LevelCount"), !coins);
      if (!coins) {
        EXPECT_EQ((*Find(dump, "LevelCount/Text"))["text"], "关卡\n4");
        EXPECT_TRUE(White(PixelIn(shot, dump, view + "/LevelCount", 0.08, 0.5)));
        int dark = 0;
        for (double fx = 0.3; fx <= 0.7; fx += 0.02)
          for (double fy = 0.2; fy <= 0.8; fy += 0.05) dark += Dark(PixelIn(shot, dump, "LevelCount/Text", fx, fy));
        EXPECT_GT(dark, 10) << "the number is drawn";
      }
      EXPECT_FALSE(Drawn(dump, view + "/Gauge"));
      EXPECT_FALSE(Drawn(dump, view + "/Stars/Panel"));
    }
  }
}

TEST_F(ViewScreenshotTest, ATapOnTheOpenLongLevelButtonStartsTheLongSequence) {
  const fs::path dumpFile = dir / "ui.json";
  ASSERT_EQ(Run("--level 20 --frames 30 --ab SimpleUi=0 --ab Coin=6 --ui-dump '" + dumpFile.string() + "'", "a"), 0);
  const Json dump = Load(dumpFile);
  ASSERT_TRUE(Find(dump, "MainUIView/LongLevel"));
  EXPECT_FALSE(Drawn(dump, "LongLevel/Lock/Icon")) << "level 20 opens the long levels";
  auto tapAt = [&](const std::string& suffix) { return TapAt(dump, suffix); };
  // Tap the long-level button, then retry the long level so that it shows in the report.
  const fs::path report = dir / "report.json", after = dir / "after.json";
  ASSERT_EQ(Run("--level 20 --frames 240 --ab SimpleUi=0 --ab Coin=6 --tap 1:" + tapAt("MainUIView/LongLevel") +
                    " --tap 3:" + tapAt("MainUIView/Retry") + " --report '" + report.string() + "' --ui-dump '" +
                    after.string() + "'",
                "b"),
            0);
  const Json r = Load(report);
  ASSERT_EQ(r["levels"].size(), 2u) << r.dump();
  EXPECT_EQ(r["levels"][0]["sequence"], "normal");
  EXPECT_EQ(r["levels"][0]["result"], "left");
  EXPECT_EQ(r["levels"][1]["sequence"], "long");
  EXPECT_EQ(r["levels"][1]["skin"], 1);
  EXPECT_TRUE(Drawn(Load(after), "MainUIView/NormalLevel")) << "the long level offers the way back";

  // --long starts there, as the button does.
  const fs::path longDump = dir / "long.json";
  ASSERT_EQ(Run("--long --level 20 --frames 30 --ab SimpleUi=0 --ab Coin=6 --ui-dump '" + longDump.string() + "'", "c"), 0);
  EXPECT_TRUE(Drawn(Load(longDump), "MainUIView/NormalLevel"));
  EXPECT_FALSE(Drawn(Load(longDump), "MainUIView/LongLevel"));
}

TEST_F(ViewScreenshotTest, AfterAClearTheStarsShowAndTheCoinsFlyIntoTheCounter) {
  // Screenshots every 0.25 s over the stretch the autopilot clears Level4 in; the report says when.
  std::string shots;
  for (int i = 0; i < 60; ++i) {
    const double t = 12 + 0.25 * i;
    shots += " --screenshot-at " + std::to_string(t) + ":'" + (dir / ("t" + std::to_string(i) + ".png")).string() + "'";
  }
  const fs::path report = dir / "report.json", dumpFile = dir / "ui.json";
  ASSERT_EQ(Run("--level 3 --ab SimpleUi=0 --ab Coin=6 --autopilot --quit-after-levels 1 --report '" + report.string() +
                    "' --ui-dump '" + dumpFile.string() + "'" + shots),
            0);
  const Json r = Load(report);
  ASSERT_EQ(r["levels"].size(), 1u);
  ASSERT_EQ(r["levels"][0]["result"], "cleared");
  const double clearedAt = r["levels"][0]["time"].get<double>();
  // 2.2 s after the clear the coins have left the stars' panel and are on their way to the counter.
  const int index = static_cast<int>(std::lround((clearedAt + 2.2 - 12) / 0.25));
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 60) << "cleared at " << clearedAt << " s, outside the screenshots";
  Screenshot shot(dir / ("t" + std::to_string(index) + ".png"));
  ASSERT_TRUE(shot.Ok());
  const Json dump = Load(dumpFile);
  const double width = dump["canvases"][0]["width"];
  for (const char* star : {"Star1/On", "Star2/On", "Star3/On"}) {
    EXPECT_TRUE(Drawn(dump, star)) << star;
    // Its middle, or its top where a coin flying off the panel may cross the middle.
    EXPECT_TRUE(Gold(PixelIn(shot, dump, star, 0.5, 0.45)) || Gold(PixelIn(shot, dump, star, 0.5, 0.25))) << star;
  }
  // Coins in flight: gold away from the counter and the stars' panel.
  const int flying = shot.Count(Gold, {BoxOf(*Find(dump, "MainUIView/CoinCount")), BoxOf(*Find(dump, "Stars/Panel"))}, width);
  EXPECT_GT(flying, 3000) << "coin pixels in flight";
  // At the end the counter holds what was saved: the coins picked up and the ones paid.
  const int coins = std::stoi((*Find(dump, "CoinCount/Text"))["text"].get<std::string>());
  EXPECT_GT(coins, r["levels"][0]["coins"].get<int>());
}

}  // namespace
