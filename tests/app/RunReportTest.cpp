/*
 * Fills a RunReport by hand, turns it into text with ToJson and parses that text back, so the
 * checks read the values as a consumer of the JSON would.
 */
#include "app/RunReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(RunReport, ListsEveryLevelWithItsOutcome) {
  RunReport r;
  r.frames = 1200;
  r.gameSeconds = 24;
  r.wallSeconds = 1.5;
  r.physicsStepSeconds = 0.75;
  r.frameMs.push_back(500);  // start-up
  for (int i = 100; i >= 1; --i) r.frameMs.push_back(static_cast<float>(i));
  // These are indices into frameMs, where the 500 sits at index 0 and index i holds 101 - i, so 30
  // gives 71.
  r.levelChangeFrames = {30, 31, 32};  // 71, 70 and 69 ms
  r.levels = {{"Level1", false, true, false, 7.5f, 10, true, 1.0f, 4},
              {"Level2", false, false, true, 3.25f, 0, false, 0.5f, 5},
              {"LongLevel1", true, false, false, 1, 0, false}};
  auto j = nlohmann::json::parse(r.ToJson());
  EXPECT_EQ(j["frames"], 1200);
  EXPECT_EQ(j["gameSeconds"], 24.0);
  EXPECT_EQ(j["wallSeconds"], 1.5);
  EXPECT_EQ(j["physicsStepSeconds"], 0.75);
  EXPECT_EQ(j["firstFrameMs"], 500.0);
  // The start-up frame is left out here: 1 to 100 alone give 50, 99 and 100, while counting the
  // 500 would make the worst 500 and the middle of 101 values 51.
  EXPECT_EQ(j["frameMs"]["median"], 50.0);
  EXPECT_EQ(j["frameMs"]["p99"], 99.0);
  EXPECT_EQ(j["frameMs"]["worst"], 100.0);
  EXPECT_EQ(j["levelChangeMs"]["frames"], 3);
  EXPECT_EQ(j["levelChangeMs"]["worst"], 71.0);
  ASSERT_EQ(j["levels"].size(), 3u);
  // A level with neither outcome flag set reads "left".
  const char* expected[][3] = {{"Level1", "normal", "cleared"}, {"Level2", "normal", "failed"}, {"LongLevel1", "long", "left"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(j["levels"][i]["name"], expected[i][0]);
    EXPECT_EQ(j["levels"][i]["sequence"], expected[i][1]);
    EXPECT_EQ(j["levels"][i]["result"], expected[i][2]);
  }
  EXPECT_EQ(j["levels"][0]["coins"], 10);
  EXPECT_EQ(j["levels"][1]["time"], 3.25);
  EXPECT_EQ(j["levels"][1]["progress"], 0.5);
  EXPECT_EQ(j["levels"][1]["skin"], 5);
  EXPECT_EQ(j["levels"][2]["progress"], 0.0);
}

}  // namespace
