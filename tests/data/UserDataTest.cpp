/*
 * Checks the player record: how it is read from and written to JSON, completed by Migration, and
 * changed by the coin, skin and reward operations. The id lists are optional, and many checks turn
 * on the difference between a missing list and an empty one. A new record has no lists, Migration
 * creates them, and GetCoin and UnlockSkin also create the one they need. Saving is a callback
 * that the migration tests count. The reward tests replace the global wall clock, so they set the
 * time before they ask for it.
 */
#include "data/UserData.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using engine::LogType;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using Ids = std::vector<int32_t>;

// Fills the entries directly, in the order given and without the loader's checks. Fields other
// than id and price keep their defaults.
SkinTable TableWithPrices(std::initializer_list<std::pair<int32_t, int32_t>> idAndPrice) {
  SkinTable t;
  for (auto [id, price] : idAndPrice) {
    SkinTable::Entry e;
    e.playerTemplateId = id;
    e.price = price;
    t.entries.push_back(e);
  }
  return t;
}

TEST(UserDataStoredForm, KeepsFieldNamesAndOrder) {
  const std::string stored =
      R"({"version":1,"coins":120,"totalCoins":450,"unlockedSkinIds":[0,3],)"
      R"("alreadyGotCoinIdsTemporaryNormalLevel":[1,2,7],"alreadyGotCoinIdsTemporaryLongLevel":[],)"
      R"("lastRewardedReceivedTimeAtTicksFromUnixEpoch":638000000000000000})";
  UserData d = UserData::FromStored(stored);
  EXPECT_EQ(d.Coins(), 120);
  EXPECT_EQ(d.TotalCoins(), 450);
  EXPECT_EQ(d.unlockedSkinIds, Ids({0, 3}));
  // The output is compared as text, so a renamed key, a changed key order or an empty list written
  // in another way fails here.
  EXPECT_EQ(d.ToJson(), stored);
}

TEST(UserDataStoredForm, MissingKeysLeaveFreshValuesAndMissingLists) {
  UserData d = UserData::FromStored(R"({"coins":5,"alreadyGotCoinIdsTemporaryNormalLevel":[4]})");
  // The text has no version key, so the version reads as 0 and does not take the current number.
  EXPECT_EQ(d.version, 0);
  EXPECT_EQ(d.coins, 5);
  EXPECT_FALSE(d.unlockedSkinIds);
  EXPECT_EQ(d.alreadyGotCoinIdsTemporaryNormalLevel, Ids({4}));
  EXPECT_FALSE(d.alreadyGotCoinIdsTemporaryLongLevel);
  // A missing list survives a save and a load as missing, not as an empty list.
  UserData again = UserData::FromStored(d.ToJson());
  EXPECT_FALSE(again.alreadyGotCoinIdsTemporaryLongLevel);
  EXPECT_FALSE(again.unlockedSkinIds);
}

// A record that cannot be read whole is logged with its text and keeps what can be read: a bad
// value costs that value, a bad id that id; only a text with no record in it starts afresh.
TEST(UserDataStoredForm, AnUnreadableRecordIsLoggedWithItsTextAndKeepsWhatCanBeRead) {
  engine::Log::SetMainThread();
  // Stderr output is a process-wide switch and no fixture restores it here, so each test that
  // turns it off turns it on again at the end.
  engine::Log::SetStderrEnabled(false);
  struct Case {
    const char* text;
    int32_t coins;
    std::optional<std::vector<int32_t>> skins;
  } cases[] = {
      {R"({"coins":12,"totalCoins":)", 12, std::nullopt},
      {R"({"coins":"many","unlockedSkinIds":[2]})", 0, std::vector<int32_t>{2}},
      {R"({"coins":7,"unlockedSkinIds":[1,"x",4]})", 7, std::vector<int32_t>{1, 4}},
      {R"([1,2])", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps one case's log from satisfying the next one's check.
    engine::LogCapture log;
    std::vector<std::string> problems;
    UserData d = UserData::FromStored(c.text, &problems);
    EXPECT_EQ(d.coins, c.coins) << c.text;
    EXPECT_EQ(d.unlockedSkinIds, c.skins) << c.text;
    EXPECT_FALSE(problems.empty()) << c.text;
    EXPECT_TRUE(log.Contains(LogType::Exception, c.text)) << c.text;
  }
  engine::LogCapture log;
  // Text with no characters is not a damaged record, so unlike the cases above it logs nothing.
  UserData::FromStored("");
  EXPECT_TRUE(log.Entries().empty());
  engine::Log::SetStderrEnabled(true);
}

TEST(UserDataMigration, FirstStartOwnsTheFreeSkinsAndSaves) {
  SkinTable table = TableWithPrices({{0, 0}, {2, 10}, {4, 0}, {7, 5}});
  // The multiplier turns 10 into 300 and 5 into 150 but leaves 0 at 0, so exactly skins 0 and 4
  // are free.
  table.SetPriceMultiply(30);
  UserData d;
  int saves = 0;
  d.Migration(&table, [&] { ++saves; });
  EXPECT_EQ(d.unlockedSkinIds, Ids({0, 4}));
  // An optional without a value never equals Ids{}, so these lines require lists that exist and
  // are empty.
  EXPECT_EQ(d.alreadyGotCoinIdsTemporaryNormalLevel, Ids{});
  EXPECT_EQ(d.alreadyGotCoinIdsTemporaryLongLevel, Ids{});
  EXPECT_EQ(d.version, UserData::Version);
  // Several fields are filled in, but the callback runs once for the whole migration.
  EXPECT_EQ(saves, 1);
}

TEST(UserDataMigration, PresentFieldsAreLeftAlone) {
  SkinTable table = TableWithPrices({{1, 0}, {2, 0}});
  UserData d = UserData::FromStored(
      R"({"version":1,"unlockedSkinIds":[1],"alreadyGotCoinIdsTemporaryNormalLevel":[3,4]})");
  int saves = 0;
  d.Migration(&table, [&] { ++saves; });
  EXPECT_EQ(d.unlockedSkinIds, Ids({1}));  // skin 2 became free later: not handed out
  EXPECT_EQ(d.alreadyGotCoinIdsTemporaryNormalLevel, Ids({3, 4}));
  EXPECT_EQ(d.alreadyGotCoinIdsTemporaryLongLevel, Ids{});  // the missing one is created
  EXPECT_EQ(saves, 1);
}

TEST(UserDataMigration, WithoutASkinTableTheOwnedSkinsWaitForOne) {
  engine::Log::SetStderrEnabled(false);
  UserData d;
  d.Migration(nullptr, nullptr);
  // The list must stay missing here. An empty list would count as present, and the later Migration
  // would leave it alone and grant no free skin.
  EXPECT_FALSE(d.unlockedSkinIds);
  SkinTable table = TableWithPrices({{1, 0}});
  d.Migration(&table, nullptr);
  EXPECT_EQ(d.unlockedSkinIds, Ids({1}));
  engine::Log::SetStderrEnabled(true);
}

TEST(UserDataCoins, OperationsMoveBalanceTotalAndLists) {
  struct Case {
    const char* what;
    std::function<void(UserData&)> act;
    int32_t coins, total;
    Ids normal, longList;
  };
  // Every case starts from 10 coins and a total of 50. Picking up a coin adds 1 to both, and
  // AddCoin(12) gives 22 and 62. Spending touches only the balance, which may go below zero: 10 -
  // 30 = -20. Refused amounts change nothing.
  const Case cases[] = {
      {"GetCoin normal", [](UserData& d) { d.GetCoin(7, false); }, 11, 51, {7}, {}},
      {"GetCoin long", [](UserData& d) { d.GetCoin(7, true); }, 11, 51, {}, {7}},
      {"UseCoin", [](UserData& d) { d.UseCoin(30); }, -20, 50, {}, {}},
      {"AddCoin", [](UserData& d) { d.AddCoin(12); }, 22, 62, {}, {}},
      {"AddCoin negative refused", [](UserData& d) { d.AddCoin(-5); }, 10, 50, {}, {}},
      {"UseCoin negative refused", [](UserData& d) { d.UseCoin(-5); }, 10, 50, {}, {}},
      {"debug balance", [](UserData& d) { d.UpdateCoinCountForDebug(999); }, 999, 50, {}, {}},
  };
  engine::Log::SetStderrEnabled(false);
  for (const auto& c : cases) {
    UserData d;
    d.coins = 10;
    d.totalCoins = 50;
    // Creates the two coin lists even without a skin table. Otherwise the cases that pick up no
    // coin would compare a missing list with an empty one and fail.
    d.Migration(nullptr, nullptr);
    c.act(d);
    EXPECT_EQ(d.coins, c.coins) << c.what;
    EXPECT_EQ(d.totalCoins, c.total) << c.what;
    EXPECT_EQ(d.alreadyGotCoinIdsTemporaryNormalLevel, c.normal) << c.what;
    EXPECT_EQ(d.alreadyGotCoinIdsTemporaryLongLevel, c.longList) << c.what;
  }
  engine::Log::SetStderrEnabled(true);

  UserData d;
  d.coins = 40;
  d.totalCoins = 100;
  d.UseCoin(30);
  EXPECT_EQ(d.coins, 10);
  EXPECT_EQ(d.totalCoins, 100);
}

TEST(UserDataCoins, TemporaryCoinIdsOfTheTwoSequencesAreIndependent) {
  UserData d;
  EXPECT_FALSE(d.HasCoinId(1, false));  // missing lists read as empty
  // No Migration has run, so GetCoin itself has to create the list for its sequence.
  d.GetCoin(1, false);
  d.GetCoin(2, true);
  EXPECT_TRUE(d.HasCoinId(1, false));
  EXPECT_FALSE(d.HasCoinId(1, true));
  d.ResetTemporaryCoins(true);
  EXPECT_FALSE(d.HasCoinId(2, true));
  EXPECT_TRUE(d.HasCoinId(1, false));
  // Resetting leaves an empty list and does not turn it back into a missing one.
  EXPECT_EQ(d.alreadyGotCoinIdsTemporaryLongLevel, Ids{});
}

TEST(UserDataCoins, BalanceStopsAtTheLargestInt) {
  UserData d;
  // One below the limit, so AddCoin(10) would overflow by 9 and must stop at 2,147,483,647.
  // GetCoin then adds 1 to a value already at the limit and must leave it there.
  d.coins = d.totalCoins = std::numeric_limits<int32_t>::max() - 1;
  d.AddCoin(10);
  d.GetCoin(1, false);
  EXPECT_EQ(d.coins, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(d.totalCoins, std::numeric_limits<int32_t>::max());
}

TEST(UserDataSkins, UnlockAppendsInOrder) {
  UserData d;
  EXPECT_FALSE(d.IsUnlockedSkin(3));
  d.UnlockSkin(3);
  d.UnlockSkin(1);
  EXPECT_TRUE(d.IsUnlockedSkin(3));
  // The ids stay in the order of unlocking, 3 before 1, and are not sorted.
  EXPECT_EQ(d.unlockedSkinIds, Ids({3, 1}));
}

class RewardedClock : public ::testing::Test {
 protected:
  // The clock source is global; clearing it keeps the fixed time from reaching later tests.
  void TearDown() override { engine::Time::SetWallClockSource(nullptr); }
  // Makes the local wall clock read `local`.
  void SetLocalNow(UserData::LocalTime local) {
    // Reads the local time as if it were UTC, then subtracts the zone's offset to get the real
    // instant. With an offset of +9 hours, local 12:00 becomes 03:00 UTC, which the clock shows as
    // 12:00 again. The tests thus work in any time zone.
    auto asUtc = engine::Time::WallClock::time_point(
        std::chrono::duration_cast<engine::Time::WallClock::duration>(local.time_since_epoch()));
    auto utc = asUtc - seconds(engine::Time::LocalUtcOffsetSeconds(asUtc));
    // The instant is captured by value, so the clock stands still until the next SetLocalNow.
    engine::Time::SetWallClockSource([utc] { return utc; });
  }
  // 2026-06-15 12:00:00 local.
  const UserData::LocalTime noon = UserData::LocalTime(std::chrono::local_days(std::chrono::year(2026) / 6 / 15)) + hours(12);
};

TEST_F(RewardedClock, EffectLastsThreeMinutesFromTheReward) {
  SetLocalNow(noon);
  UserData d;
  EXPECT_FALSE(d.HasLastRewardedReceivedTime());
  EXPECT_FALSE(d.EnableRewardedEffect());
  d.SetLastRewardedReceivedTime(UserData::LocalNow());
  EXPECT_EQ(d.LastRewardedReceivedTime(), noon);
  EXPECT_EQ(d.RewardedEffectEndTime(), noon + minutes(3));

  // The start counts and the end does not: the effect is on at 12:00:00 and 12:02:59 and off at
  // 12:03:00.
  const std::pair<UserData::LocalTime, bool> cases[] = {
      {noon, true},
      {noon + minutes(2) + seconds(59), true},
      {noon + minutes(3), false},
      {noon + hours(24), false},
      {noon - seconds(1), false},  // the clock was set back: no stretched effect
  };
  for (auto [now, enabled] : cases) {
    SetLocalNow(now);
    EXPECT_EQ(d.EnableRewardedEffect(), enabled) << (now - noon).count();
  }
}

TEST_F(RewardedClock, StoredTicksAreLocalTimeSince1970In100Nanoseconds) {
  UserData d;
  d.SetLastRewardedReceivedTime(UserData::LocalTime(std::chrono::local_days(std::chrono::year(1970) / 1 / 2)));
  // One day is 86,400 seconds of 10,000,000 ticks each, or 864,000,000,000. That does not fit in
  // 32 bits, so the round trip below also shows that the JSON keeps the full number.
  EXPECT_EQ(d.lastRewardedReceivedTimeAtTicksFromUnixEpoch, 864'000'000'000LL);
  UserData back = UserData::FromStored(d.ToJson());
  EXPECT_EQ(back.LastRewardedReceivedTime(), d.LastRewardedReceivedTime());
}

}  // namespace
