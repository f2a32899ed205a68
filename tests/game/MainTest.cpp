/*
 * Checks Main's rules as tables of inputs and expected results. The frame rate, level name, loop,
 * clear and fail rules are static functions and need no scene. Coins, skin changes and purchases
 * depend on state, so those tests build a Main from A/B settings and inject the level index or
 * user data before calling it.
 */
#include "game/GameTestSupport.h"
#include "game/Main.h"

#include <gtest/gtest.h>

namespace {

// 145/2 is 72.5 and goes to the even 72, while 60000/1001 is about 59.94 and becomes 60. A zero
// denominator falls back to 60 and must not divide.
TEST(Main, TargetFrameRateRoundsTheRefreshRateTiesToEven) {
  struct Case {
    int num, den, expected;
  } cases[] = {{60000, 1001, 60}, {145, 2, 72}, {60, 1, 60}, {120, 1, 120}, {1, 0, 60}, {143999, 1000, 144}};
  for (const auto& c : cases) EXPECT_EQ(Main::TargetFrameRateFor(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

// Negative indices wrap from the end: -1 gives L9. INT32_MIN leaves a remainder of -8 in C++,
// which has to be brought up by 10 to reach L2. An empty list gives an empty name, since there is
// no count to divide by.
TEST(Main, LevelNamesRepeatByIndexModuloTheirCount) {
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) names.push_back("L" + std::to_string(i));
  struct Case {
    int32_t index;
    const char* name;
  } cases[] = {{0, "L0"}, {9, "L9"}, {23, "L3"}, {10, "L0"}, {-1, "L9"}, {INT32_MAX, "L7"}, {INT32_MIN, "L2"}};
  for (const auto& c : cases) EXPECT_EQ(Main::LevelNameAt(names, c.index), c.name) << c.index;
  EXPECT_EQ(Main::LevelNameAt({}, 3), "");
}

// The CPI kit hears "just looped" at the last level of every pass through the table, not only the
// first pass.
TEST(Main, TheLastLevelOfEveryPassHasJustLooped) {
  std::vector<int32_t> looped;
  for (int32_t index = 0; index < 16; ++index)
    if (Main::JustLooped(index, 8)) looped.push_back(index);
  EXPECT_EQ(looped, (std::vector<int32_t>{7, 15}));
  EXPECT_TRUE(Main::JustLooped(0, 1));
  // In 32 bits, index + 1 would overflow here, so the rule cannot rest on that sum.
  EXPECT_TRUE(Main::JustLooped(INT32_MAX, 1));
  EXPECT_FALSE(Main::JustLooped(3, 0));
}

class MainRules : public gametest::GameFixture {};

TEST_F(MainRules, CoinsEarnedByProgress) {
  struct Case {
    const char* coinVersion;
    int32_t levelIndex;
    bool longSequence;
    float progress;
    int32_t coins;
  } cases[] = {
      {"5", 7, false, 0.25f, 0}, {"5", 7, false, 0.5f, 4},  {"5", 7, false, 0.9f, 8}, {"5", 7, false, 1.0f, 12},
      {"4", 7, false, 0.1f, 12}, {"4", 7, false, 1.0f, 12}, {"5", 0, false, 0.5f, 3}, {"5", 0, false, 0.9f, 6},
      {"3", 7, false, 1.0f, 0},  {"4", 0, true, 0.7f, 15},  {"4", 0, true, 0.69f, 5}, {"4", 0, true, 0.1f, 0},
      {"3", 0, true, 1.0f, 0},
  };
  for (const auto& c : cases) {
    Main* main = MakeMain({{"Coin", c.coinVersion}});
    // A checkpoint counts as reached at exactly its progress, hence the rows at 0.7 and 0.69.
    main->levelProgressCheckPoints = {{0.3f, 5, true}, {0.7f, 10, false}};
    main->SetLevelIndexForTest(c.levelIndex, 0, c.longSequence);
    EXPECT_EQ(main->calcGetCoins(c.progress), c.coins)
        << "CoinVersion " << c.coinVersion << " index " << c.levelIndex << " progress " << c.progress;
  }
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "progress: 0.5"));
}

// SkinOpenLevel is 3, so index 0 lies below it and index 5 above. ClearedPaysCoins is not told
// about long sequences, which is why the long rows at index 0 expect no coins for a clear although
// the fail decision there is positive.
TEST_F(MainRules, ClearedAndFailedBranchesByCoinAndSimpleUiVersion) {
  struct Case {
    const char *coinVersion, *simpleUi;
    bool longSequence;
    int32_t levelIndex;
    bool clearedPays;
    Main::FailDecision failed;
  } cases[] = {
      {"4", "0", false, 0, false, {false, false, 1.5f}},  // cleared below SkinOpenLevel: no coins
      {"4", "0", false, 5, true, {false, false, 1.5f}},   // a failed normal level at 4 stays
      {"5", "0", false, 5, true, {true, true, 1.5f}},     // and at 5 advances with payout
      {"5", "0", false, 0, false, {false, true, 1.5f}},
      {"6", "0", false, 5, true, {true, false, 1.5f}},
      {"5", "2", false, 5, false, {false, false, 1.5f}},  // simple UI 1-3: no payout, no advance
      {"4", "0", true, 0, false, {true, true, 3.5f}},
      {"4", "4", true, 0, false, {true, true, 1.5f}},
      {"5", "1", true, 5, false, {false, false, 1.5f}},
      {"3", "0", true, 5, false, {false, false, 1.5f}},
  };
  for (const auto& c : cases) {
    AbTests t = gametest::MakeAbTests({{"Coin", c.coinVersion}, {"SimpleUi", c.simpleUi}, {"SkinOpenLevel", "3"}});
    auto d = Main::DecideFailed(t, c.longSequence, c.levelIndex);
    std::string what = std::string("Coin ") + c.coinVersion + " SimpleUi " + c.simpleUi + " index " +
                       std::to_string(c.levelIndex) + (c.longSequence ? " long" : "");
    EXPECT_EQ(Main::ClearedPaysCoins(t, c.levelIndex), c.clearedPays) << what;
    EXPECT_EQ(d.payout, c.failed.payout) << what;
    EXPECT_EQ(d.advance, c.failed.advance) << what;
    EXPECT_FLOAT_EQ(d.wait, c.failed.wait) << what;
  }
}

// With Coin 1 the right to a skin comes from the user data alone: index 9 is refused without the
// unlock and index 0 passes with it. With Coin 0 the level index decides, and 4 just meets
// conditionLevel.
TEST_F(MainRules, SkinChangesAndPurchasesAreRefusedWithoutTheRightToThem) {
  SkinTable::Entry locked;
  locked.playerTemplateId = 3;
  locked.price = 100;
  locked.conditionLevel = 4;
  struct Case {
    const char* coinVersion;
    int32_t levelIndex;
    bool unlocked;
    bool changes;
  } cases[] = {{"1", 9, false, false}, {"1", 0, true, true}, {"0", 3, false, false}, {"0", 4, false, true}};
  for (const auto& c : cases) {
    Main* main = MakeMain({{"Coin", c.coinVersion}});
    main->SetLevelIndexForTest(c.levelIndex, 0, false);
    UserData data;
    if (c.unlocked) data.UnlockSkin(3);
    main->SetUserDataForTest(data);
    main->ChangeSkin(locked);
    EXPECT_EQ(main->PlayerTemplateId() == 3, c.changes) << c.coinVersion << " " << c.levelIndex;
    // A refused change must not request a reload either.
    EXPECT_EQ(main->PendingRequest() == Main::LevelMoveRequest::Reload, c.changes);
  }

  Main* main = MakeMain({{"Coin", "1"}});
  UserData poor;
  // One coin short of the price of 100. A refusal leaves the balance alone, and the single coin
  // added next makes it exactly enough.
  poor.AddCoin(99);
  main->SetUserDataForTest(poor);
  EXPECT_FALSE(main->PurchaseSkin(locked));
  EXPECT_EQ(main->GetUserData().Coins(), 99);
  main->GetUserData().AddCoin(1);
  EXPECT_TRUE(main->PurchaseSkin(locked));
  EXPECT_EQ(main->GetUserData().Coins(), 0);
  EXPECT_TRUE(main->GetUserData().IsUnlockedSkin(3));
  EXPECT_NE(main->PlayerTemplateId(), 3) << "buying does not wear it";
  main->GetUserData().AddCoin(500);
  EXPECT_FALSE(main->PurchaseSkin(locked)) << "owned already";
  EXPECT_EQ(main->GetUserData().Coins(), 500);
}

}  // namespace
