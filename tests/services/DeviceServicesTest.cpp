// The system service with its advertisement service and device services: play time paused by
// advertisements, the overlay rule, the store review once, the no-connection wait and its texts,
// the vibration toggle kept in the install's record, and the version-number reader.
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTypes.h"
#include "services/AbTests.h"
#include "services/AnalyticsTypes.h"
#include "services/StoreReview.h"
#include "services/SystemService.h"
#include "support/FakeSdks.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Dovra::HyperCasual {
namespace {

using engine::Language;
using engine::LogType;
using engine::NetworkReachability;
using engine::sdk::AdFormat;
using engine::sdk::ReviewErrorCode;
using engine::sdk::testing::FakeAdSdk;
using engine::sdk::testing::FakeAnalyticsSdk;
using engine::sdk::testing::FakeReviewSdk;

class DeviceServicesTest : public engine::testing::SceneFixture {
 protected:
  // The fakes are members shared with the SDK registry, so a test steers and inspects the same
  // objects the service talks to. They outlive scene.Clear(), as do the settings, which lets one
  // test play a restart of the game.
  void SetUp() override {
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    engine::sdk::Sdks::SetAnalytics(analyticsSdk);
    engine::sdk::Sdks::SetAds(adSdk);
    engine::sdk::Sdks::SetReview(reviewSdk);
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    auto& r = engine::ComponentRegistry::Instance();
    engine::ui::RegisterUiTypes(r);
    RegisterAnalyticsTypes(r);  // this build's keys
    RegisterServiceTypes(r);
    // Forces a connected state, so the results do not depend on the network of the machine that
    // runs the tests.
    engine::Application::SetInternetReachabilityOverride(NetworkReachability::ViaLocalArea);
    engine::Log::SetStderrEnabled(false);
  }
  // The scene is torn down while its SDKs and settings are still in place. After that the static
  // overrides, keys and registrations are undone, and the current settings pointer is cleared
  // before its owner is destroyed.
  void TearDown() override {
    SceneFixture::TearDown();
    engine::Application::SetInternetReachabilityOverride(std::nullopt);
    engine::Application::SetSystemLanguageOverride(std::nullopt);
    engine::Log::SetStderrEnabled(true);
    engine::Assets::Reset();
    AdKeys::ClearRegistered();
    engine::sdk::Sdks::Reset();
    engine::Settings::SetCurrent(nullptr);
  }

  // A service as the game's scene has it: an advertisement service with its emergency button on
  // the service's overlay canvas. Started, with its interstitial loaded.
  SystemService* Start() {
    // May be called again after scene.Clear(). The new service then reads the record the previous
    // one left in the settings, as on a second launch.
    auto* go = scene.CreateObject("SystemService");
    service = go->AddComponent<SystemService>();
    overlay = engine::ui::factory::CreateCanvas(scene, "Canvas");
    overlay->transform()->SetParent(go->transform(), false);
    auto* button = engine::ui::factory::CreateButton(scene, "EmergencyNextButton", overlay->transform(),
                                                     {0.5f, 0.2f}, {0, 0}, {520, 150}, "NEXT");
    auto* ads = scene.CreateObject("AdService", go->transform())->AddComponent<AdService>();
    ads->emergencyNextButton = button;
    service->adService = ads;
    service->canvas = overlay;
    service->canvasTransform = overlay->transform();
    // Only a toggle made before Start() is connected, since the service receives its parts before
    // its ManualStart().
    if (toggle) service->vibrationToggleButton = toggle;
    AbTests tests;
    service->ManualStart(nullptr, tests.CreateEntries(), nullptr);
    // The fake answers the dependency check only when told to. The 55 frames after it give the
    // interstitial time to load.
    analyticsSdk->CompleteCheck(engine::sdk::DependencyStatus::Available);
    RunFrames(Seconds(1.1f));
    return service;
  }
  // Adding 0.5 before the cut rounds to the nearest frame. 4.9 / 0.02 can come out just under 245
  // in floating point and would otherwise lose a frame.
  static int Seconds(float s) { return static_cast<int>(s / 0.02f + 0.5f); }
  // Counts over everything the fake has recorded, including events sent before a restart within
  // the same test, unless the test clears the list.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : analyticsSdk->events) n += e.name == name;
    return n;
  }
  // Runs the pacing routine to its end (at most `frames` frames); true when it ended.
  bool Pace(float interval, int frames = 1000) {
    // Started on the service itself and stepped one frame at a time, so it stops on the frame
    // where the routine ends. The default limit of 1000 frames is 20 s, which keeps a stuck
    // routine from hanging the test.
    auto handle = service->StartRoutine(service->CoTryShowInterstitial(interval, ""));
    for (int i = 0; i < frames && !handle.Done(); ++i) RunFrames(1);
    return handle.Done();
  }

  std::unique_ptr<engine::Settings> settings;
  std::shared_ptr<FakeAnalyticsSdk> analyticsSdk = std::make_shared<FakeAnalyticsSdk>();
  std::shared_ptr<FakeAdSdk> adSdk = std::make_shared<FakeAdSdk>();
  std::shared_ptr<FakeReviewSdk> reviewSdk = std::make_shared<FakeReviewSdk>();
  SystemService* service = nullptr;
  engine::ui::Canvas* overlay = nullptr;
  // Null unless a test makes a toggle. scene.Clear() destroys the object behind it, so a test that
  // starts again must make a new one first.
  Dovra::VibrationToggleButton* toggle = nullptr;
  engine::LogCapture log;
};

TEST_F(DeviceServicesTest, PlayTimeLevelTimeAndTheInterstitialTimerStopWhileAnAdvertisementPlays) {
  Start();
  ASSERT_TRUE(service->InterstitialReady());
  service->OnLevelStart(false, false, false);
  RunFrames(10);
  // Read after ten frames of the level and before the show, so the comparisons below are against
  // clocks that were already running.
  const double play = service->GetSaveData().totalPlayTime;
  const float level = service->LevelTime(), interstitial = service->InterstitialTimer();
  auto show = service->StartRoutine(service->adService->CoShowInterstitial(""));
  // 150 frames with the advertisement open; every one of the three clocks must stand still, not
  // merely slow down.
  RunFrames(Seconds(3));
  EXPECT_TRUE(service->AdPlaying());
  EXPECT_DOUBLE_EQ(service->GetSaveData().totalPlayTime, play);
  EXPECT_FLOAT_EQ(service->LevelTime(), level);
  EXPECT_FLOAT_EQ(service->InterstitialTimer(), interstitial);
  adSdk->Close(false);
  // A few frames are needed for the close to reach the waiting routine and for play time to
  // advance again.
  RunFrames(3);
  EXPECT_TRUE(show.Done());
  EXPECT_GT(service->GetSaveData().totalPlayTime, play);
}

TEST_F(DeviceServicesTest, TheOverlayShowsOnlyWhileTheEmergencyButtonOrTheWindowIs) {
  Start();
  EXPECT_FALSE(overlay->enabled());
  service->StartRoutine(service->adService->CoShowInterstitial(""));
  // The two waits bracket the 5 s mark: 245 frames end just before the emergency button appears,
  // and ten more pass it.
  RunFrames(Seconds(4.9f));
  EXPECT_FALSE(overlay->enabled());
  RunFrames(Seconds(0.2f));
  EXPECT_TRUE(overlay->enabled());
  adSdk->Close(false);
  RunFrames(2);
  EXPECT_FALSE(overlay->enabled());
}

// The pacing after a level: the review once play time reaches the threshold, instead of that
// call's interstitial; interstitials again afterwards, never a second review (not after a
// restart either).
TEST_F(DeviceServicesTest, TheStoreReviewIsRequestedOnceAtTheThreshold) {
  Start();
  // The fake closes the advertisement by itself, so Pace() can reach its end without a call to
  // Close().
  adSdk->closeOnNextDelivery = true;
  service->reviewRequestTimeInSeconds = 3;
  // Start() ran for about 1.1 s, below the threshold of 3, so this call still takes the
  // interstitial path.
  ASSERT_TRUE(Pace(0));
  EXPECT_EQ(Count("dv_store_review"), 0);
  EXPECT_TRUE(service->LastInterstitialShown());
  // About 1.1 + 2.5 = 3.6 s of play time is now past the threshold, so the next call asks for the
  // review.
  RunFrames(Seconds(2.5f));
  ASSERT_TRUE(Pace(0));
  EXPECT_EQ(Count("dv_store_review"), 1);
  EXPECT_EQ(reviewSdk->launches, 1);
  EXPECT_FALSE(service->LastInterstitialShown());
  // Still the one show from the first call, which proves that the review took the place of the
  // second interstitial.
  EXPECT_EQ(adSdk->Count(adSdk->shows, AdFormat::Interstitial), 1);
  EXPECT_TRUE(log.Contains(LogType::Info, "StoreReview: dv_store_review sent; the review flow ended with NoError"));
  RunFrames(Seconds(1.1f));
  ASSERT_TRUE(Pace(0));
  EXPECT_TRUE(service->LastInterstitialShown());
  EXPECT_EQ(Count("dv_store_review"), 1);

  // Plays a restart: the service is new, but the settings and the fakes stay. The counts therefore
  // cover both runs, and a second review would raise them to 2.
  scene.Clear();
  Start();
  service->reviewRequestTimeInSeconds = 3;
  ASSERT_TRUE(Pace(0));
  EXPECT_EQ(Count("dv_store_review"), 1);
  EXPECT_EQ(reviewSdk->requests, 1);
}

// A review flow that fails is still reported as requested (nothing retries it), with its outcome
// logged beside the event.
TEST_F(DeviceServicesTest, AFailedReviewIsReportedWithItsOutcome) {
  struct Case {
    ReviewErrorCode request, launch;
    const char* error;
    const char* outcome;
  };
  for (const Case& c : {Case{ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError,
                             "RequestReviewFlow Error: ErrorRequestingFlow", "ended with ErrorRequestingFlow"},
                        Case{ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow,
                             "LaunchReviewFlow Error: ErrorLaunchingFlow", "ended with ErrorLaunchingFlow"}}) {
    SCOPED_TRACE(c.error);
    // Each case needs an empty record, because the first one leaves reviewRequested set and the
    // second would then never ask. The scene is cleared at the end of each round, so no service
    // still uses the settings replaced here.
    settings = engine::Settings::OpenInMemory();
    engine::Settings::SetCurrent(settings.get());
    analyticsSdk->events.clear();
    log.Clear();
    reviewSdk->requestError = c.request;
    reviewSdk->launchError = c.launch;
    Start();
    // With a threshold of 0 any play time is enough, and the interval of 30 passed to Pace() does
    // not hold the review back.
    service->reviewRequestTimeInSeconds = 0;
    ASSERT_TRUE(Pace(30));
    EXPECT_EQ(Count("dv_store_review"), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, c.error));
    EXPECT_TRUE(log.Contains(LogType::Warning, c.outcome));
    // The flag is set although the flow failed; this is what prevents another request later.
    EXPECT_TRUE(service->GetSaveData().reviewRequested);
    scene.Clear();
  }
}

TEST_F(DeviceServicesTest, AReviewFlowWaitsForTheStore) {
  // The fake now leaves its operations pending, so the test decides when the store answers each of
  // the two steps.
  reviewSdk->completeAtOnce = false;
  Start();
  // Starts as an error, so the NoError expected at the end can only have come from the callback.
  ReviewErrorCode outcome = ReviewErrorCode::ErrorRequestingFlow;
  bool done = false;
  StoreReview::RequestReview(*service, [&](ReviewErrorCode e) {
    outcome = e;
    done = true;
  });
  RunFrames(3);
  EXPECT_FALSE(done);
  // Answers the request step. Only then does the flow launch, and that adds a new operation, so
  // pending.back() further down is the launch and no longer the request.
  reviewSdk->pending.back()->Complete(ReviewErrorCode::NoError, {"info"});
  RunFrames(2);
  ASSERT_EQ(reviewSdk->launches, 1);
  EXPECT_TRUE(log.Contains(LogType::Info, "CoAndroidReview: LauncheReviewFlow()"));
  reviewSdk->pending.back()->Complete(ReviewErrorCode::NoError);
  RunFrames(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(outcome, ReviewErrorCode::NoError);
  EXPECT_TRUE(log.Contains(LogType::Info, "CoAndroidReview end : NoError"));
}

TEST_F(DeviceServicesTest, TheNoConnectionWindowHoldsTheInterstitialBackWhileOffline) {
  Start();
  engine::Application::SetSystemLanguageOverride(Language::Japanese);
  // Sets the tolerance to 3 s offline, which the waits below approach from both sides.
  service->InitNoConnectionWindow(3);
  auto* window = service->GetNoConnectionWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Visible());
  adSdk->closeOnNextDelivery = true;

  // Offline for 2 s: within the tolerance, the interstitial goes ahead.
  engine::Application::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
  // 2.1 s offline is under the tolerance, so TryShow() refuses. The next wait brings the total to
  // about 4.1 s, past it.
  RunFrames(Seconds(2.1f));
  EXPECT_FALSE(window->TryShow());
  RunFrames(Seconds(2));
  // Offline for 4 s: the window shows and the routine waits on it.
  auto handle = service->StartRoutine(service->CoTryShowInterstitial(0, ""));
  RunFrames(Seconds(1));
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(overlay->enabled());
  EXPECT_EQ(window->text->text, "データを読み込めません\n接続を確認してください");
  EXPECT_FALSE(handle.Done());
  // Waiting longer does not release the routine: only a restored connection does. By now the fade
  // has settled at 1.
  RunFrames(Seconds(5));
  EXPECT_FALSE(handle.Done());
  EXPECT_NEAR(window->AnimCurrent(), 1, 1e-3);
  // Back online: hidden within the next check and the fade, then the interstitial.
  engine::Application::SetInternetReachabilityOverride(NetworkReachability::ViaLocalArea);
  // The wait covers both the next connection check and the fade-out. The routine then needs a few
  // more frames to show the interstitial and finish.
  RunFrames(Seconds(1.5f));
  EXPECT_FALSE(window->Visible());
  RunFrames(3);
  EXPECT_TRUE(handle.Done());
  EXPECT_TRUE(service->LastInterstitialShown());
  EXPECT_FALSE(overlay->enabled());
}

TEST(NoConnectionWindowTexts, FollowTheSystemLanguage) {
  const std::string english = "Can't load data\nCheck your connection";
  const std::string chinese = "读取数据失败\n请检查您的网络连接状态";
  // There are three texts for seven languages. Simplified and unspecified Chinese share one, while
  // Traditional Chinese gets the English text, as do Korean and an unknown language.
  for (auto [language, text] : {std::pair{Language::Japanese, std::string("データを読み込めません\n接続を確認してください")},
                                std::pair{Language::Chinese, chinese}, std::pair{Language::ChineseSimplified, chinese},
                                std::pair{Language::ChineseTraditional, english}, std::pair{Language::English, english},
                                std::pair{Language::Korean, english}, std::pair{Language::Unknown, english}})
    EXPECT_EQ(Dovra::NoConnectionWindow::MessageFor(language), text) << engine::LanguageName(language);
}

// The fault: current += (goal - current) * dt * 16 passes the goal for frames over 1/16 s and
// swings ever wider beyond 1/8 s. The window's step never passes its goal at any frame length.
TEST(NoConnectionWindowFade, NeverOvershootsWhateverTheFrameLength) {
  // The lengths lie on both sides of 1/16 and 1/8 s. At 0.2 s the formula above has a factor of
  // 3.2 and would go from 0 to 3.2 and then to -3.84.
  for (float dt : {1.0f / 120, 1.0f / 60, 1.0f / 16, 0.1f, 0.2f, 1.0f / 3, 2.0f}) {
    float current = 0;
    for (int i = 0; i < 50; ++i) {
      const float next = Dovra::NoConnectionWindow::AnimationStep(current, 1, dt);
      // The rise must also be steady: no step may fall back, which a swing around the goal would
      // do.
      ASSERT_GE(next, current) << dt;
      ASSERT_LE(next, 1) << dt;
      current = next;
    }
    // The way down starts where the rise ended. It must stay at or above 0, and fifty frames must
    // bring it under the hiding limit even at 1/120 s, or the window would linger.
    float down = current;
    for (int i = 0; i < 50; ++i) down = Dovra::NoConnectionWindow::AnimationStep(down, 0, dt);
    EXPECT_GE(down, 0) << dt;
    EXPECT_LT(down, Dovra::NoConnectionWindow::kHiddenBelow) << dt;
  }
  // Short frames keep the kit's pace: one 1/60 s frame covers about 16/60 of the way.
  EXPECT_NEAR(Dovra::NoConnectionWindow::AnimationStep(0, 1, 1.0f / 60), 16.0f / 60, 0.04f);
}

TEST(VersionNumber, ThreeNumbersEachWhereTheLastStopped) {
  struct Case {
    const char* text;
    std::optional<int> major, minor, patch;
  };
  // Text around the numbers is skipped, and a fourth number, as in "beta4", is ignored. A missing
  // number stays empty and is not 0. 99999999999 does not fit an int, so major stays empty, yet
  // the search goes on behind its digits and minor is 1.
  for (const Case& c : {Case{"1.2.3", 1, 2, 3}, Case{"v10.0", 10, 0, std::nullopt},
                        Case{"2", 2, std::nullopt, std::nullopt}, Case{"", std::nullopt, std::nullopt, std::nullopt},
                        Case{"1.2.3-beta4", 1, 2, 3}, Case{"version 0.1.0 (build 7)", 0, 1, 0},
                        Case{"99999999999.1", std::nullopt, 1, std::nullopt}}) {
    std::optional<int> major, minor, patch;
    Dovra::NoConnectionWindow::ExtractVersionNumber(major, minor, patch, c.text);
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
    EXPECT_EQ(patch, c.patch) << c.text;
  }
}

TEST_F(DeviceServicesTest, TheVibrationToggleIsKeptInTheInstallsRecord) {
  // Leaves the new toggle in the fixture's field, where Start() picks it up, so it has to run
  // before each Start().
  auto makeToggle = [this] {
    auto* canvas = engine::ui::factory::CreateCanvas(scene, "Settings");
    auto* button = engine::ui::factory::CreateButton(scene, "Vibration", canvas->transform(), {0.5f, 0.5f}, {0, 0},
                                                     {140, 140}, "");
    toggle = button->gameObject()->AddComponent<Dovra::VibrationToggleButton>();
    toggle->button = button;
    toggle->icon = button->GetComponent<engine::ui::Image>();
    toggle->onSprite = engine::ui::Sprite::Load("Dovra/UI/vibration_on");
    toggle->offSprite = engine::ui::Sprite::Load("Dovra/UI/vibration_off");
  };
  makeToggle();
  Start();
  ASSERT_TRUE(toggle->IsOn());
  EXPECT_EQ(toggle->icon->sprite, toggle->onSprite);
  toggle->button->onClick.Invoke();
  // The icon changes within the click itself. The service takes the click up during the next
  // frame, which clears Clicked() and stores the setting.
  EXPECT_EQ(toggle->icon->sprite, toggle->offSprite);
  RunFrames(1);
  EXPECT_FALSE(toggle->Clicked());
  EXPECT_FALSE(service->VibrationEnabled());
  // Looks into the stored text, because VibrationEnabled() alone would not show that the change
  // was saved.
  EXPECT_NE(settings->GetString(SystemService::saveDataSettingsKey).find("\"vibrationEnabled\":false"),
            std::string::npos);
  // The next run starts with the toggle off.
  scene.Clear();
  // Clearing the scene destroyed the first toggle, so a new one is made. It can only know that it
  // is off from the record in the settings.
  makeToggle();
  Start();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(toggle->icon->sprite, toggle->offSprite);
}

TEST_F(DeviceServicesTest, WithoutAVibratorTheToggleIsNotShown) {
  auto* go = scene.CreateObject("Vibration");
  auto* t = go->AddComponent<Dovra::VibrationToggleButton>();
  // Started directly, without a service. With the first argument false the toggle deactivates its
  // own object, whatever the second one says about being on.
  t->ManualStart(false, true);
  EXPECT_FALSE(go->ActiveSelf());
}

}  // namespace
}  // namespace Dovra::HyperCasual
