/*
 * Runs the system service against an in-memory settings store and a fake analytics SDK, then
 * checks what it stores, logs and sends. The fixture installs both before a service exists.
 * Start() then takes the service through the game's start-up, completes the SDK check and runs one
 * frame, so a test can look for events at once. A restart is played by clearing the scene and
 * calling Start() again on the same store; writing a text into the store first shows how damaged
 * or old records are read.
 */
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "support/FakeSdks.h"
#include "services/AbTests.h"
#include "services/SystemService.h"
#include "support/SceneFixture.h"

#include <algorithm>
#include <set>

namespace Dovra::HyperCasual {
namespace {

using engine::sdk::testing::FakeAnalyticsSdk;

// The name given to the visitor is the JSON key, and the field goes by reference, so this one
// function serves both saving and loading.
struct GameRecord {
  int coins = 0;
  std::string name;
  template <class V>
  void Reflect(V& v) {
    v("coins", coins);
    v("name", name);
  }
};

// Holds a list as well as plain numbers, so that a bad element inside a list can be told apart
// from a bad field.
struct GameWithSkins {
  int coins = 0;
  int totalCoins = 0;
  std::vector<int> unlockedSkinIds;
  template <class V>
  void Reflect(V& v) {
    v("coins", coins);
    v("totalCoins", totalCoins);
    v("unlockedSkinIds", unlockedSkinIds);
  }
};

class SystemServiceTest : public engine::testing::SceneFixture {
 protected:
  void SetUp() override {
    settings = engine::Settings::OpenInMemory();
    // Only a raw pointer is handed over; the fixture keeps ownership, so the store must outlive
    // its time as the current one.
    engine::Settings::SetCurrent(settings.get());
    sdk = std::make_shared<FakeAnalyticsSdk>();
    engine::sdk::Sdks::SetAnalytics(sdk);
    engine::Log::SetStderrEnabled(false);
    // A phone's screen, on which the stored dpi values of these records apply as they are (start-up
    // stores the dpi the screen really gives).
    engine::ScreenInfo phone;
    // Worked through: 250 of 500 dpi halves the screen to 540 x 1200. The short side stays above
    // the minimum of 480, so 250 is stored unchanged.
    phone.width = 1080;
    phone.height = 2400;
    phone.dpi = 500;
    engine::Application::SetScreen(phone);
  }
  void TearDown() override {
    // The base goes first, while the settings and the SDK are still in place for whatever it takes
    // down.
    SceneFixture::TearDown();
    engine::Application::SetScreen(engine::ScreenInfo{});
    engine::Log::SetStderrEnabled(true);
    engine::sdk::Sdks::Reset();
    // The store itself is destroyed with the fixture, after this call, so the pointer must be
    // cleared here or it would dangle.
    engine::Settings::SetCurrent(nullptr);
  }
  // A service started as the game does, with the analytics SDK ready and queued events sent.
  SystemService* Start() {
    auto* s = scene.CreateObject("SystemService")->AddComponent<SystemService>();
    AbTests tests;
    s->ManualStart(nullptr, tests.CreateEntries(), nullptr);
    // The check completes after ManualStart, so events logged during the start wait for it; the
    // frame that follows lets them go out.
    sdk->CompleteCheck(engine::sdk::DependencyStatus::Available);
    RunFrames(1);
    return s;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (auto& e : sdk->events) out.push_back(e.name);
    return out;
  }
  // Gives the first event of that name, or null. The pointer leads into the SDK's own list, so it
  // must not be used after more events arrive or the list is cleared.
  const FakeAnalyticsSdk::LoggedEvent* Find(const std::string& name) const {
    for (auto& e : sdk->events)
      if (e.name == name) return &e;
    return nullptr;
  }
  // The raw JSON text in the store, not the record the service holds in memory.
  std::string Stored() const { return settings->GetString(SystemService::saveDataSettingsKey); }

  std::unique_ptr<engine::Settings> settings;
  std::shared_ptr<FakeAnalyticsSdk> sdk;
};

TEST_F(SystemServiceTest, FirstStartCreatesTheRecordDrawsGroupsAndSendsFirstOpen) {
  auto* s = Start();
  const auto* firstOpen = Find("dv_first_open");
  ASSERT_TRUE(firstOpen);
  ASSERT_EQ(firstOpen->parameters.size(), 1u);
  EXPECT_EQ(firstOpen->parameters[0].name, "install_time");
  EXPECT_TRUE(std::holds_alternative<int64_t>(firstOpen->parameters[0].value));
  const auto& data = s->GetSaveData();
  EXPECT_TRUE(data.testGroupAssigned);
  EXPECT_EQ(data.msaa, 1);
  EXPECT_TRUE(data.vibrationEnabled && data.soundEnabled);
  EXPECT_FLOAT_EQ(data.urpDpi, 250);
  EXPECT_FALSE(data.firstOpenTime.empty());
  EXPECT_EQ(data.testGroupValues[0], "LevelTable_pexa4ma20");
  // Stored, in field order, with the user properties sent for every slot.
  EXPECT_EQ(Stored().rfind(R"({"totalPlayTime":)", 0), 0u);
  EXPECT_NE(Stored().find(R"("testGroupAssigned":true)"), std::string::npos);
  ASSERT_FALSE(sdk->userProperties.empty());
  EXPECT_EQ(sdk->userProperties[0], (std::pair<std::string, std::string>("test_group_0", "LevelTable_pexa4ma20")));
}

// The game's own tests, drawn by the service as a new install does: six active slots, each holding
// one of its test's groups, and every group of the split tests drawn by some install.
TEST_F(SystemServiceTest, ANewInstallDrawsEveryActiveSlotOfTheGamesTests) {
  engine::LogCapture log;
  // Called only for the list of tests it logs; the entries themselves are dropped.
  AbTests tests;
  (void)tests.CreateEntries();
  EXPECT_TRUE(log.Contains(engine::LogType::Info,
                           "[Active AB Tests]\n0\tLevelTable\n1\tSkinTable\n2\tInitialBoost\n3\tCamera3\n4\tSimpleUi\n5\tCoin"));
  // The position in this list is the slot number in the log above.
  const std::vector<std::set<std::string>> allowed = {
      {"LevelTable_pexa4ma20"}, {"SkinTable_7", "SkinTable_11"}, {"InitialBoost_0"},
      {"Camera3_1", "Camera3_2"}, {"SimpleUi_4", "SimpleUi_5", "SimpleUi_6"}, {"Coin_0", "Coin_4", "Coin_6"},
  };
  std::vector<std::set<std::string>> seen(allowed.size());
  // Fixed seeds make the result repeatable. If a three-way draw is even, the chance that 60
  // installs all miss one given group is (2/3)^60, about 3 in 100 billion.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    // The assignment destroys the previous store, so the new one must become current at once. No
    // service is left to use the old one, since each round ends by clearing the scene.
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    // Seeded before Start(), because the groups are drawn during the start.
    engine::Random::InitState(seed);
    const std::vector<std::string> stored = Start()->GetSaveData().testGroupValues;
    ASSERT_EQ(stored.size(), 6u);
    for (size_t slot = 0; slot < stored.size(); ++slot) {
      EXPECT_TRUE(allowed[slot].count(stored[slot])) << slot << ": " << stored[slot];
      seen[slot].insert(stored[slot]);
    }
    scene.Clear();
  }
  EXPECT_EQ(seen, allowed);
}

TEST_F(SystemServiceTest, ASecondStartKeepsTheGroupsAndSendsNoFirstOpen) {
  Start();
  std::string first = Stored();
  scene.Clear();
  // The fake SDK keeps its events across starts; without this the first start's dv_first_open
  // would be found again.
  sdk->events.clear();
  auto* s = Start();
  EXPECT_EQ(Find("dv_first_open"), nullptr);
  SystemService::SaveData before;
  ASSERT_TRUE(engine::json::FromJson(first, before));
  EXPECT_EQ(s->GetSaveData().testGroupValues, before.testGroupValues);
}

TEST_F(SystemServiceTest, StoredRecordsAreRepairedOrRecreated) {
  // The zeros in the first row can be read but are not usable values, so they become 1 and 250
  // without a logged exception. Only the last row, where nothing can be read, counts as a new
  // install.
  struct Case {
    const char* stored;
    bool firstOpen;
    int msaa;
    float dpi;
    bool unreadable;
  } cases[] = {
      {R"({"msaa":0,"urpDpi":0,"testGroupAssigned":true,"testGroupValues":["LevelTable_pexa4ma20"]})", false, 1, 250, false},
      {R"({"msaa":4,"urpDpi":300,"testGroupAssigned":true})", false, 4, 300, false},
      {R"({"msaa":4,"urpDpi":)", false, 4, 250, true},  // cut short: what came before the cut is kept
      {R"(not a record)", true, 1, 250, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    settings->SetString(SystemService::saveDataSettingsKey, c.stored);
    sdk->events.clear();
    engine::LogCapture log;
    auto* s = Start();
    EXPECT_EQ(Find("dv_first_open") != nullptr, c.firstOpen);
    EXPECT_EQ(log.Count(engine::LogType::Exception) > 0, c.unreadable);
    EXPECT_EQ(s->GetSaveData().msaa, c.msaa);
    EXPECT_FLOAT_EQ(s->GetSaveData().urpDpi, c.dpi);
    scene.Clear();
  }
}

TEST_F(SystemServiceTest, UserDataRoundTripsAndNothingIsSavedAfterAReset) {
  auto* s = Start();
  EXPECT_FALSE(s->HasUserData());
  EXPECT_EQ(s->LoadUserData<GameRecord>().coins, 0);
  ASSERT_TRUE(s->SaveUserData(GameRecord{12, "man"}));
  EXPECT_EQ(s->LoadUserData<GameRecord>().coins, 12);
  EXPECT_NE(Stored().find(R"(\"coins\":12)"), std::string::npos);  // nested as a JSON text

  engine::LogCapture log;
  s->ResetSaveData();
  // The reset has already stored a new record, which serves as the reference for the ignored save
  // below.
  std::string fresh = Stored();
  EXPECT_EQ(fresh.find("coins"), std::string::npos);
  // The call still returns true after a reset; that the text is unchanged is what shows nothing
  // was written.
  EXPECT_TRUE(s->SaveUserData(GameRecord{99, "later"}));
  EXPECT_EQ(Stored(), fresh);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "SaveData has been reseted. REBOOT APPLICATION. Save() is ignored."));

  settings->SetString(SystemService::saveDataSettingsKey, R"({"userData":"{\"coins\":\"many\",\"name\":\"kept\"}"})");
  scene.Clear();
  auto* again = Start();
  GameRecord partly = again->LoadUserData<GameRecord>();
  EXPECT_EQ(partly.coins, 0);  // the unreadable value only is lost
  EXPECT_EQ(partly.name, "kept");
}

// One bad field used to throw the whole record away: the groups (redrawn), the settings and the
// game's data with its coins and skins. What can be read is kept, and the text itself is kept
// beside under a key of its own that no save touches.
TEST_F(SystemServiceTest, OneBadFieldCostsOnlyThatFieldAndTheTextIsKeptBeside) {
  // Damaged on two levels: vibrationEnabled in the record itself, totalCoins and one skin id in
  // the nested text, which is read only when LoadUserData names its type.
  const std::string stored =
      R"({"totalPlayTime":812.5,"vibrationEnabled":"yes","testGroupAssigned":true,)"
      R"("testGroupValues":["LevelTable_pexa4ma20","SkinTable_11"],"msaa":2,)"
      R"("userData":"{\"coins\":340,\"totalCoins\":\"lots\",\"unlockedSkinIds\":[1,\"x\",3]}"})";
  settings->SetString(SystemService::saveDataSettingsKey, stored);
  engine::LogCapture log;
  auto* s = Start();
  EXPECT_EQ(Find("dv_first_open"), nullptr);
  const auto& data = s->GetSaveData();
  EXPECT_NEAR(data.totalPlayTime, 812.5, 1.0);
  // The text "yes" is no boolean, so the field keeps its default of true.
  EXPECT_TRUE(data.vibrationEnabled);
  EXPECT_EQ(data.testGroupValues, (std::vector<std::string>{"LevelTable_pexa4ma20", "SkinTable_11"}));
  EXPECT_EQ(data.msaa, 2);

  GameWithSkins game = s->LoadUserData<GameWithSkins>();
  EXPECT_EQ(game.coins, 340);
  // The bad element is left out and the rest close up: [1,"x",3] gives {1, 3}.
  EXPECT_EQ(game.unlockedSkinIds, (std::vector<int>{1, 3}));

  // The text is kept beside the record under the key the log names, and saving the record
  // leaves it alone.
  s->SaveUserData(game);
  EXPECT_NE(Stored(), stored);
  std::string key;
  for (const auto& e : log.Entries()) {
    const std::string mark = "the text is kept under ";
    if (auto at = e.message.find(mark); at != std::string::npos) key = e.message.substr(at + mark.size());
  }
  ASSERT_FALSE(key.empty());
  // A search with rfind from position 0 can match only at the start, so a result of 0 means the
  // key has this prefix.
  EXPECT_EQ(key.rfind(std::string(SystemService::saveDataSettingsKey) + ".unreadable.SaveData.", 0), 0u) << key;
  EXPECT_EQ(settings->GetString(key), stored);
  EXPECT_EQ(s->KeepUnreadableCopy("SaveData", stored), key) << "the same text is not kept twice";
}

TEST_F(SystemServiceTest, ResetBeforeStartIsRefused) {
  // ManualStart is left out on purpose: it is what brings the test entries a reset needs.
  auto* s = scene.CreateObject("s")->AddComponent<SystemService>();
  engine::LogCapture log;
  s->ResetSaveData();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "No AB TestEntries Set. ResetSaveData() is ignored."));
}

TEST_F(SystemServiceTest, LevelHooksTimeTheLevelAndSendTheirEvents) {
  auto* s = Start();
  s->OnLevelStart(false, false, true);
  // Ten frames of 0.02 s make 0.2 s. The log gives the average in milliseconds (20.00), the event
  // in seconds (0.02).
  RunFrames(10);
  engine::LogCapture log;
  s->OnLevelFail(false, true);
  s->OnLevelEnd(true, true);
  s->OnGetCoin(true, 4, 7, 30);
  RunFrames(1);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "LevelFail: t=0.200 avgFrameTime=20.00"));
  auto names = EventNames();
  for (const char* n : {"dv_level_fail", "dv_long_level_end", "dv_get_coin"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  const auto* fail = Find("dv_level_fail");
  ASSERT_EQ(fail->parameters.size(), 3u);
  EXPECT_EQ(fail->parameters[0].name, "level_time");
  EXPECT_NEAR(std::get<double>(fail->parameters[0].value), 0.2, 1e-5);
  EXPECT_NEAR(std::get<double>(fail->parameters[1].value), 0.02, 1e-6);
  const auto* coin = Find("dv_get_coin");
  // The parameters follow the order of the arguments, and the boolean is sent as the integer 1.
  EXPECT_EQ(std::get<int64_t>(coin->parameters[0].value), 1);
  EXPECT_EQ(std::get<int64_t>(coin->parameters[3].value), 30);
}

TEST_F(SystemServiceTest, ExceptionsAreForwardedWithUpToEightTracePieces) {
  Start();
  std::string trace;
  for (int i = 1; i <= 20; ++i) trace += "at frame " + std::to_string(i) + (i < 20 ? "\n" : "");
  engine::Log::Exception("NullReference in Coin", trace);
  RunFrames(1);
  const auto* e = Find("dv_exception");
  ASSERT_TRUE(e);
  // The message and eight trace pieces.
  ASSERT_EQ(e->parameters.size(), 9u);
  EXPECT_EQ(std::get<std::string>(e->parameters[0].value), "NullReference in Coin");
  EXPECT_EQ(e->parameters[1].name, "trace1");
  EXPECT_EQ(std::get<std::string>(e->parameters[1].value), "at frame 1");
  EXPECT_EQ(e->parameters[8].name, "trace8");
  std::string last = std::get<std::string>(e->parameters[8].value);
  EXPECT_EQ(last.rfind("at frame 8\nat frame 9", 0), 0u);
  EXPECT_EQ(last.size(), 99u);  // cut by the parameter rule
}

TEST_F(SystemServiceTest, StoreReviewComesOnceInsteadOfAnInterstitial) {
  auto* s = Start();
  // With a threshold of 0 the review is due at once, so the interstitial routine takes the review
  // path.
  s->reviewRequestTimeInSeconds = 0;
  s->StartRoutine(s->CoTryShowInterstitial(30, ""));
  RunFrames(3);  // the review flow's two steps each take a frame
  EXPECT_TRUE(s->GetSaveData().reviewRequested);
  EXPECT_NE(Find("dv_store_review"), nullptr);
  EXPECT_FALSE(s->LastInterstitialShown());
}

TEST_F(SystemServiceTest, InstallTimeIsTheLargestValueWithoutFolders) {
  auto* s = scene.CreateObject("s")->AddComponent<SystemService>();
  engine::Application::SetDataPath("/no/such/folder/assets");
  EXPECT_EQ(s->GetInstallTimestamp(), 9223372036854775807LL);
  engine::Application::SetDataPath(JETFLIGHT_ASSETS);
  EXPECT_GT(s->GetInstallTimestamp(), 0);
  // The largest value stands for no time found, so staying below it shows that a real folder time
  // was read.
  EXPECT_LT(s->GetInstallTimestamp(), 9223372036854775807LL);
}

}  // namespace
}  // namespace Dovra::HyperCasual
