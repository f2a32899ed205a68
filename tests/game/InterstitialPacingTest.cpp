// When the game shows an interstitial after a level, with the real system and advertisement
// services over a scriptable advertisement SDK: by the level index, the seconds since the last
// advertisement, after a reward and after a reload.
#include "course/CourseTypes.h"
#include "course/Goal.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiFactory.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "services/AnalyticsTypes.h"
#include "support/FakeSdks.h"

#include <gtest/gtest.h>

namespace {

using engine::sdk::AdFormat;
using engine::sdk::testing::FakeAdSdk;

// Drives a whole game per case and counts what reaches the fake advertisement SDK. SetUp installs
// process-wide services and TearDown takes them back, while StartGame builds a new store and scene
// for each case; only the fake SDK carries over between cases.
class InterstitialPacingTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    engine::sdk::Sdks::SetAnalytics(std::make_shared<engine::sdk::testing::FakeAnalyticsSdk>());
    engine::sdk::Sdks::SetAds(ads);
    // Reachability is forced so that the outcome does not hang on the network of the machine
    // running the test.
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::ViaLocalArea);
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    RegisterCourseTypes(r);
    RegisterGameTypes(r);
    Dovra::HyperCasual::RegisterAnalyticsTypes(r);
    engine::Log::SetStderrEnabled(false);
    ads->closeOnNextDelivery = true;  // every advertisement is watched to its end
  }
  // Undoes the process-wide state, which would otherwise leak into the next test. The current
  // settings are a raw pointer into this fixture, so they are unset before the member that owns
  // them is destroyed.
  void TearDown() override {
    GameFixture::TearDown();
    engine::Log::SetStderrEnabled(true);
    engine::Application::SetInternetReachabilityOverride(std::nullopt);
    engine::Assets::Reset();
    Dovra::HyperCasual::AdKeys::ClearRegistered();
    engine::sdk::Sdks::Reset();
    engine::Settings::SetCurrent(nullptr);
  }

  // The game with its services, a placed level with a goal, and the hero skin's template.
  void StartGame(int32_t levelIndex) {
    // A new in-memory store per case: the level index, coins and rewards saved by the case before
    // are gone.
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    // Stored before Main is created, so that the game starts from this index.
    settings->SetInt(Main::levelIndexKey, levelIndex);
    auto* serviceObject = scene.CreateObject("SystemService");
    auto* service = serviceObject->AddComponent<Dovra::HyperCasual::SystemService>();
    auto* adService = scene.CreateObject("AdService", serviceObject->transform())
                          ->AddComponent<Dovra::HyperCasual::AdService>();
    auto* canvas = engine::ui::factory::CreateCanvas(scene, "Canvas");
    adService->emergencyNextButton =
        engine::ui::factory::CreateButton(scene, "Next", canvas->transform(), {0.5f, 0.2f}, {0, 0}, {520, 150}, "NEXT");
    service->adService = adService;
    main = scene.CreateObject("Main")->AddComponent<Main>();
    main->systemService = service;
    main->defaultPlayerTemplate = testman::PlayerTemplate();
    main->skinMasterTable.entries.push_back({SkinMasterTable::SuperManId, testman::PlayerTemplate()});
    // With the interstitial level at 2, a clear at index 0 advances to 1 and stays below it, while
    // a clear at index 1 advances to 2 and reaches it.
    main->SetAbTestOverrides({{"Coin", "4"}, {"InterstitialLevel", "2"}, {"Reward", "1"}});
    auto* levelObject = scene.CreateObject("Placed", main->transform());
    auto* placed = levelObject->AddComponent<Level>();
    placed->playerRoot = scene.CreateObject("PlayerRoot", levelObject->transform())->transform();
    auto* goalObject = scene.CreateObject("Goal", levelObject->transform());
    goalObject->transform()->SetPosition(engine::Vector3(0, 0, 100));
    goal = goalObject->AddComponent<Goal>();
    RunFrames(2);
  }
  int Interstitials() const { return ads->Count(ads->shows, AdFormat::Interstitial); }

  std::unique_ptr<engine::Settings> settings;
  // Shared with the SDK registry, so the test reads the same records that the services write.
  std::shared_ptr<FakeAdSdk> ads = std::make_shared<FakeAdSdk>();
  Main* main = nullptr;
  Goal* goal = nullptr;
};

TEST_F(InterstitialPacingTest, AfterALevel) {
  enum class Before { Nothing, Reward, Reload };
  struct Case {
    const char* what;
    int32_t levelIndex;
    float seconds;  // of play before the level ends
    Before before;
    // Expected after the final clear, not after the reload or reward before it.
    bool interstitial;
  } cases[] = {
      // The index is the one the clear advanced to.
      {"below the interstitial level", 0, 40, Before::Nothing, false},
      {"reaching the interstitial level, 40 s in", 1, 40, Before::Nothing, true},
      {"at the interstitial level, 10 s in (plus the 3 s after the clear)", 2, 10, Before::Nothing, false},
      {"a reload shows none; the clear after it does", 5, 40, Before::Reload, true},
      {"a reward reloads the level; its clear comes with the hero skin, no interstitial", 5, 40, Before::Reward,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame(c.levelIndex);
    // The fake outlives the cases, so its record is emptied or the shows of an earlier case would
    // be counted again.
    ads->shows.clear();
    // Frames are 0.02 s: 40 s of play is 2000 frames, 10 s is 500.
    RunFrames(static_cast<int>(c.seconds / 0.02f));
    if (c.before == Before::Reload) {
      main->RetryLevel();
      // 250 frames are 5 s, enough to get past the 3 s wait after a level and into the next one.
      RunFrames(250);
      EXPECT_EQ(Interstitials(), 0);
      EXPECT_EQ(main->LevelResults().size(), 1u);
    } else if (c.before == Before::Reward) {
      ASSERT_TRUE(main->RewardedReady());
      main->PlayRewardAds();
      RunFrames(10);
      EXPECT_EQ(ads->Count(ads->shows, AdFormat::Rewarded), 1);
      EXPECT_EQ(main->PlayerTemplateId(), SkinMasterTable::SuperManId);
      EXPECT_TRUE(main->GetUserData().EnableRewardedEffect());
      // After 40 s of play a value below 1 means that the reward restarted the count; the 10
      // frames since then add only 0.2 s.
      EXPECT_LT(main->systemService->InterstitialTimer(), 1);
    }
    // In the reload and reward cases this is the reloaded level, no longer the placed one.
    ASSERT_NE(main->GetLevel(), nullptr);
    main->GetLevel()->ForceClear();
    RunFrames(250);
    // The reload or reward ends one run and the clear another, hence 2; without them the clear is
    // the only run.
    EXPECT_EQ(main->CompletedLevelRuns(), c.before == Before::Nothing ? 1 : 2);
    // Checked from both ends: what the SDK was asked to show, and what the service remembers of
    // the last level end.
    EXPECT_EQ(Interstitials(), c.interstitial ? 1 : 0);
    EXPECT_EQ(main->systemService->LastInterstitialShown(), c.interstitial);
    scene.Clear();
  }
}

}  // namespace
