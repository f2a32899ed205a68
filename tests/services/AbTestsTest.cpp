/*
 * Pins the game's real test list and checks what its getters return for given stored groups,
 * forced values and missing data. Most cases go through Fetch, which registers the tests, lets the
 * case set overrides, and then reads the stored texts; the getters are checked after that. A
 * stored list is indexed by slot, but several tests share a slot, so a text counts for a getter by
 * its prefix. The last two cases check the static helpers that vet and split an override without
 * any instance.
 */
#include "services/AbTests.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using Dovra::HyperCasual::AbTestValueList;
using engine::LogType;

class AbTestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMainThread();
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override { engine::Log::SetStderrEnabled(true); }

  // Reads a stored list the way the game does at start.
  AbTests Fetch(const std::vector<std::string>& stored, std::function<void(AbTests&)> prepare = nullptr) {
    AbTests tests;
    tests.CreateEntries();
    // Overrides go in between the two calls: the tests are registered by then, and FetchAssigned
    // has yet to settle the values that the getters return.
    if (prepare) prepare(tests);
    tests.FetchAssigned(AbTestValueList(&stored));
    return tests;
  }

  engine::LogCapture log;
};

// Installs keep their drawn texts by slot for life, so a test's slot and groups must never move.
TEST_F(AbTestsTest, EveryTestKeepsItsSlotAndGroupsInRegistrationOrder) {
  struct Row {
    const char* prefix;
    int32_t slot;
    std::vector<std::string> values;
  };
  // Rows follow registration order, not slot order, because that order decides which test is
  // active in a shared slot. Slot 2 has single-value tests alone, so its last one, InitialBoost,
  // is active; in slot 5 the split test Coin beats the five single ones. Moving a row or adding a
  // second value can therefore change what new installs draw.
  const Row rows[] = {
      {"LevelTable", 0, {"pexa4ma20"}}, {"Standup", 1, {"1"}},           {"Control", 2, {"3"}},
      {"InterstitialLevel", 3, {"2"}},  {"Breakable", 4, {"5"}},         {"Camera", 5, {"0"}},
      {"TimerUI", 2, {"0"}},            {"Control2", 4, {"4"}},          {"Ghost", 2, {"1"}},
      {"LevelCounterUI", 5, {"1"}},     {"Camera2", 2, {"1"}},           {"ObstacleBreak", 2, {"2"}},
      {"GoalPhysics", 1, {"1"}},        {"HardHead", 1, {"0"}},          {"PressStart", 1, {"0"}},
      {"Sound", 1, {"1"}},              {"InitialBoost", 2, {"0"}},      {"Vibration", 3, {"1"}},
      {"PressStart2", 5, {"6"}},        {"LongLevel", 5, {"BNM"}},       {"SkinTable", 1, {"7", "11"}},
      {"SkinOpenLevel", 3, {"0"}},      {"LevelFailTextTable", 4, {"Words1"}}, {"OutgameInterstitial", 5, {"0"}},
      {"Coin", 5, {"0", "4", "6"}},     {"Control3", 4, {"4"}},          {"SimpleUi", 4, {"4", "5", "6"}},
      {"Camera3", 3, {"1", "2"}},       {"Reward", 3, {"0"}},
  };
  AbTests tests;
  tests.CreateEntries();
  // Stops here on a different count, as the loop below indexes Entries() by row.
  ASSERT_EQ(tests.Entries().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& e = *tests.Entries()[i];
    EXPECT_EQ(e.prefix, rows[i].prefix) << i;
    EXPECT_EQ(e.index, rows[i].slot) << e.prefix;
    EXPECT_EQ(e.values, rows[i].values) << e.prefix;
  }
}

TEST_F(AbTestsTest, GroupsNeverDrawnGiveEveryTestItsFirstValue) {
  // An empty list and a null list must act alike. The second is built by hand because Fetch passes
  // the address of a real list.
  for (const auto& tests : {Fetch({}), [&] {
         AbTests t;
         t.CreateEntries();
         t.FetchAssigned(AbTestValueList(nullptr));
         return t;
       }()}) {
    EXPECT_EQ(tests.LevelTableName(), "pexa4ma20");
    EXPECT_EQ(tests.LongLevelTableName(), "BNM");
    EXPECT_EQ(tests.SkinTableName(), "7");
    EXPECT_EQ(tests.LevelFailTextTableName(), "Words1");
    const std::pair<const char*, int32_t> ints[] = {
        {"Standup", tests.StandupVersion()},         {"Control", tests.ControlVersion()},
        {"InterstitialLevel", tests.InterstitialLevel()}, {"Breakable", tests.BreakableVersion()},
        {"Camera", tests.CameraVersion()},           {"TimerUI", tests.TimerUIVersion()},
        {"Ghost", tests.GhostVersion()},             {"LevelCounterUI", tests.LevelCounterUIVersion()},
        {"ObstacleBreak", tests.ObstacleBreakVersion()}, {"GoalPhysics", tests.GoalPhysicsVersion()},
        {"HardHead", tests.HardHeadVersion()},       {"PressStart", tests.PressStartVersion()},
        {"Sound", tests.SoundVersion()},             {"InitialBoost", tests.InitialBoostVersion()},
        {"Vibration", tests.VibrationVersion()},     {"SkinOpenLevel", tests.SkinOpenLevel()},
        {"Coin", tests.CoinVersion()},               {"SimpleUi", tests.SimpleUiVersion()},
        {"Reward", tests.RewardVersion()},
    };
    // Some getters answer from a later test than their name suggests: Control gives the 4 of
    // Control3, Camera the 1 of Camera3, and PressStart, whose own value is 0, the 6 of
    // PressStart2.
    const std::map<std::string, int32_t> expected = {
        {"Standup", 1},      {"Control", 4},       {"InterstitialLevel", 2}, {"Breakable", 5}, {"Camera", 1},
        {"TimerUI", 0},      {"Ghost", 1},         {"LevelCounterUI", 1},    {"ObstacleBreak", 2},
        {"GoalPhysics", 1},  {"HardHead", 0},      {"PressStart", 6},        {"Sound", 1},
        {"InitialBoost", 0}, {"Vibration", 1},     {"SkinOpenLevel", 0},     {"Coin", 0},
        {"SimpleUi", 4},     {"Reward", 0},
    };
    // A name missing from the map makes at() throw, so a getter added above without an expected
    // value fails the case.
    for (auto [name, value] : ints) EXPECT_EQ(value, expected.at(name)) << name;
  }
  // Having no stored groups is a normal state and must not be logged as an error.
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// stored slot texts -> what the fields read
TEST_F(AbTestsTest, EachFieldReadsOnlyItsOwnTestsText) {
  struct Case {
    const char* what;
    std::vector<std::string> stored;
    std::function<void(const AbTests&)> check;
  };
  // The position in each stored list is the slot, so the empty texts are padding that puts a group
  // where its test is registered.
  const Case cases[] = {
      {"slot of another test", {"", "SkinTable_11"},
       [](const AbTests& t) {
         EXPECT_EQ(t.SkinTableName(), "11");
         // Standup shares slot 1 with SkinTable, so it finds no text of its own and keeps its
         // first value.
         EXPECT_EQ(t.StandupVersion(), 1);
       }},
      {"earlier build's group", {"", "", "", "Reward_1"},
       [](const AbTests& t) {
         // Reward now registers just "0" and Camera3 is the active test of slot 3, yet the stored
         // 1 is still honoured: values are not checked against the current groups.
         EXPECT_EQ(t.RewardVersion(), 1);
         EXPECT_EQ(t.CameraVersion(), 1);
         EXPECT_EQ(t.InterstitialLevel(), 2);
       }},
      {"not a number", {"", "", "", "", "", "Coin_x"}, [](const AbTests& t) { EXPECT_EQ(t.CoinVersion(), 0); }},
      {"interstitial level not a number", {"", "", "", "InterstitialLevel_x"},
       [](const AbTests& t) { EXPECT_EQ(t.InterstitialLevel(), 2); }},
      {"interstitial level drawn", {"", "", "", "InterstitialLevel_5"},
       [](const AbTests& t) { EXPECT_EQ(t.InterstitialLevel(), 5); }},
      {"prefixes that begin others", {"", "", "Control_9", "Camera3_2", "Control3_7", "Camera_8"},
       [](const AbTests& t) {
         // The whole prefix up to the underscore has to match. "Control_9" and "Camera_8" belong
         // to older tests that these getters do not read, so Control3 and Camera3 decide.
         EXPECT_EQ(t.ControlVersion(), 7);
         EXPECT_EQ(t.CameraVersion(), 2);
       }},
      {"press start drawn", {"", "PressStart_3", "", "", "", "PressStart2_7"},
       [](const AbTests& t) { EXPECT_EQ(t.PressStartVersion(), 3); }},
      {"press start 0 takes PressStart2", {"", "PressStart_0", "", "", "", "PressStart2_7"},
       [](const AbTests& t) { EXPECT_EQ(t.PressStartVersion(), 7); }},
      {"PressStart2_6 is no PressStart value", {"", "", "", "", "", "PressStart2_6"},
       [](const AbTests& t) { EXPECT_EQ(t.PressStartVersion(), 6); }},
      {"new install", {"LevelTable_pexa4ma20", "SkinTable_7", "InitialBoost_0", "Camera3_2", "SimpleUi_6", "Coin_4"},
       [](const AbTests& t) {
         EXPECT_EQ(t.SkinTableName(), "7");
         EXPECT_EQ(t.CameraVersion(), 2);
         EXPECT_EQ(t.SimpleUiVersion(), 6);
         EXPECT_EQ(t.CoinVersion(), 4);
         // Slots 1 and 5 hold other tests' texts here, so PressStart falls to its 0 and then to
         // the first value of PressStart2.
         EXPECT_EQ(t.PressStartVersion(), 6);
       }},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, which the check functions cannot do themselves.
    SCOPED_TRACE(c.what);
    c.check(Fetch(c.stored));
  }
}

TEST_F(AbTestsTest, AForcedValueWinsForOneRunAndLeavesTheStoredGroupsAlone) {
  const std::vector<std::string> stored = {"LevelTable_pexa4ma20", "SkinTable_7", "", "", "SimpleUi_4", "Coin_0"};
  const auto copy = stored;
  AbTests t = Fetch(stored, [](AbTests& tests) {
    // 5 is not one of Coin's groups 0, 4 and 6; a forced value need not be.
    tests.SetOverride("Coin", "5");
    tests.SetOverride("SkinTable", "11");
    tests.SetOverride("InterstitialLevel", "oops");
    tests.SetOverride("PressStart", "0");
    tests.SetOverride("NoSuchTest", "1");
    tests.SetOverride("Camera", "2");  // registered, but the camera reads "Camera3"
  });
  EXPECT_EQ(t.CoinVersion(), 5);
  EXPECT_EQ(t.SkinTableName(), "11");
  // "oops" is not a number and slot 3 is stored empty, so the first value 2 remains.
  EXPECT_EQ(t.InterstitialLevel(), 2);
  EXPECT_EQ(t.PressStartVersion(), 6);  // the PressStart2 rule still applies
  EXPECT_EQ(t.SimpleUiVersion(), 4);
  EXPECT_EQ(stored, copy);
  EXPECT_TRUE(log.Contains(LogType::Warning, "NoSuchTest"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "nothing in this build reads the test \"Camera\""));
  // The forced 2 went to "Camera"; Camera3 has neither an override nor a stored text and gives its
  // first value.
  EXPECT_EQ(t.CameraVersion(), 1);
  EXPECT_TRUE(log.Contains(LogType::Info, "\"Coin\" forced to \"5\""));
}

TEST(AbTestsOverride, CheckRefusesUnknownTestsAndNumbersThatAreNot) {
  // CheckOverride returns an empty text when it accepts. For a number test it takes any whole
  // number, with spaces or a plus sign around it, even outside the groups (Coin 99); a text test
  // such as SkinTable takes any word. Names are case-sensitive. "Camera" passes although no getter
  // reads it, as that brings just a warning from SetOverride.
  struct Case {
    const char* prefix;
    const char* value;
    bool refused;
  } cases[] = {
      {"Coin", "6", false},       {"Coin", "99", false},       {"Coin", " +4 ", false},
      {"Coin", "abc", true},      {"Coin", "", true},          {"Coin", "4.5", true},
      {"Coins", "4", true},       {"coin", "4", true},         {"SkinTable", "anything", false},
      {"Camera", "1", false},     {"Control", "7", false},     {"InterstitialLevel", "x", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!AbTests::CheckOverride(c.prefix, c.value).empty(), c.refused) << c.prefix << "=" << c.value;
}

TEST(AbTestsOverride, ParsesPrefixEqualsValue) {
  struct Case {
    const char* text;
    bool ok;
    const char* prefix;
    const char* value;
  };
  // The split is at the first equals sign, so "A=b=c" keeps "b=c" as its value. An empty value
  // parses but an empty prefix does not, and whether the test exists is left to CheckOverride.
  const Case cases[] = {
      {"Coin=4", true, "Coin", "4"}, {"SkinTable=", true, "SkinTable", ""}, {"A=b=c", true, "A", "b=c"},
      {"=4", false, "", ""},         {"Coin", false, "", ""},               {"", false, "", ""},
  };
  for (const auto& c : cases) {
    // Fresh strings for each row, so a refused text can be seen to leave both outputs empty.
    std::string prefix, value;
    EXPECT_EQ(AbTests::ParseOverride(c.text, prefix, value), c.ok) << c.text;
    EXPECT_EQ(prefix, c.prefix) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
