// The advertisement service against a scriptable SDK: load states, back-off, the rewarded
// priority and load time-out, show results, clicks and revenue, the emergency button.
#include "AdServiceTestFixture.h"

#include <gtest/gtest.h>

namespace Dovra::HyperCasual {
namespace {

using engine::LogType;
using engine::sdk::AdFormat;
using engine::sdk::testing::FakeAdSdk;
using testing::AdServiceFixture;

class AdServiceTest : public AdServiceFixture {
 protected:
  // A started service whose interstitial is ready.
  AdService* StartReady() {
    StartAds(sdk);
    RunFrames(Seconds(1.1f));
    EXPECT_TRUE(ads->InterstitialReady());
    return ads;
  }
  std::shared_ptr<FakeAdSdk> sdk = std::make_shared<FakeAdSdk>();
};

TEST(AdServiceRules, BackOffDoublesUpToSixtyFourSeconds) {
  const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {20, 64}};
  for (auto [count, seconds] : cases) EXPECT_FLOAT_EQ(AdService::BackOffSeconds(count), seconds) << count;
}

TEST(AdServiceRules, TheConfigurationsCountryTellsChina) {
  for (auto [country, china] : {std::pair{"cn", true}, std::pair{"CN", true}, std::pair{"chn", true},
                                std::pair{"China", true}, std::pair{"JP", false}, std::pair{"", false}})
    EXPECT_EQ(AdService::CountryIsChina(country), china) << country;
}

TEST_F(AdServiceTest, StartsTheSdkWithTheKeyAndLoadsTheInterstitialAtOnce) {
  sdk->country = "cn";
  sdk->initializes = false;
  StartAds(sdk);
  RunFrames(3);
  EXPECT_FALSE(ads->Ready());  // waits for the SDK
  EXPECT_TRUE(sdk->loads.empty());
  sdk->initializes = true;
  RunFrames(2);
  EXPECT_TRUE(ads->Ready());
  EXPECT_EQ(sdk->sdkKey, "test-sdk-key-0123456789");
  EXPECT_TRUE(ads->IsInChina());
  EXPECT_EQ(sdk->Count(sdk->loads, AdFormat::Interstitial), 1);
  // The rewarded advertisement waits until the game asks for it.
  EXPECT_LE(ads->RewardedLoadTimer(), -AdService::kStateLimit);
  EXPECT_EQ(sdk->Count(sdk->loads, AdFormat::Rewarded), 0);
}

TEST_F(AdServiceTest, WithoutAnSdkKeyNothingLoadsAndTheServiceStillStarts) {
  keys.sdkKey = std::nullopt;
  StartAds(sdk);
  RunFrames(5);
  EXPECT_TRUE(ads->Ready());
  EXPECT_TRUE(log.Contains(LogType::Error, "No MaxSDK Key. Inialization Skipped."));
  EXPECT_EQ(sdk->initializeCalls, 0);
  EXPECT_FALSE(ads->InterstitialReady());
  EXPECT_TRUE(RunToEnd(ads->CoShowInterstitial("")));
  EXPECT_FALSE(ads->LastAdShown());
}

TEST_F(AdServiceTest, FailedLoadsBackOffAndASuccessfulPollStartsOver) {
  sdk->loadAnswer = FakeAdSdk::LoadAnswer::NoFill;
  StartAds(sdk);
  // Each failure waits twice as long as the one before.
  std::vector<float> waits;
  for (int frame = 0; frame < Seconds(20) && waits.size() < 3; ++frame) {
    int before = ads->InterstitialLoadFailCount();
    RunFrames(1);
    if (ads->InterstitialLoadFailCount() != before) waits.push_back(ads->InterstitialLoadTimer());
  }
  EXPECT_EQ(waits, (std::vector<float>{2, 4, 8}));
  EXPECT_TRUE(log.Contains(LogType::Info, "Interstitial Load Failed: 3 t=8"));

  sdk->loadAnswer = FakeAdSdk::LoadAnswer::Fill;
  RunFrames(Seconds(10));
  ASSERT_TRUE(ads->InterstitialReady());
  EXPECT_EQ(ads->InterstitialLoadFailCount(), 0);
  // Shown and closed, it reloads; the next failure waits 2 s again.
  sdk->closeOnNextDelivery = true;
  sdk->loadAnswer = FakeAdSdk::LoadAnswer::NoFill;
  log.Clear();
  ASSERT_TRUE(RunToEnd(ads->CoShowInterstitial("")));
  RunFrames(3);
  EXPECT_EQ(ads->InterstitialLoadFailCount(), 1);
  EXPECT_TRUE(log.Contains(LogType::Info, "Interstitial Load Failed: 1 t=2"));
}

TEST_F(AdServiceTest, ARewardedLoadTakesTheTurnAndLoadRewardedOnlyCutsWaits) {
  sdk->loadAnswer = FakeAdSdk::LoadAnswer::NoFill;
  StartAds(sdk);
  RunFrames(2);
  const float waiting = ads->InterstitialLoadTimer();
  ASSERT_GT(waiting, 1.9f);  // waiting out its first back-off of 2 s
  // A rewarded load waiting or out holds the interstitial's countdown.
  sdk->loadAnswer = FakeAdSdk::LoadAnswer::Never;
  ads->SetRewardedLoadTimer(3);
  RunFrames(Seconds(5));
  EXPECT_EQ(sdk->Count(sdk->loads, AdFormat::Rewarded), 1);
  EXPECT_TRUE(ads->IsRewardedLoading());
  EXPECT_FLOAT_EQ(ads->InterstitialLoadTimer(), waiting);

  struct Case {
    const char* what;
    float timer, after;
  };
  for (const Case& c : {Case{"idle", AdService::kIdle, AdService::kReloadDelay},
                        Case{"in a 32 s back-off", 32, AdService::kReloadDelay}, Case{"loading", 0, 0},
                        Case{"loading for a while", -3, -3}, Case{"ready", AdService::kReady, AdService::kReady}}) {
    ads->SetRewardedLoadTimer(c.timer);
    ads->LoadRewarded();
    EXPECT_EQ(ads->RewardedLoadTimer(), c.after) << c.what;
  }
}

TEST_F(AdServiceTest, ALoadThatNeverAnswersTimesOutAndFreesTheInterstitial) {
  sdk->loadAnswer = FakeAdSdk::LoadAnswer::Never;
  StartAds(sdk);
  RunFrames(2);
  ads->LoadRewarded();
  RunFrames(Seconds(29));
  EXPECT_TRUE(ads->IsRewardedLoading());
  EXPECT_EQ(ads->RewardedLoadFailCount(), 0);
  RunFrames(Seconds(2));
  // Counted as a failed load: the usual back-off, and a warning saying why.
  EXPECT_EQ(ads->RewardedLoadFailCount(), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Rewarded Load Timed Out"));
  EXPECT_TRUE(log.Contains(LogType::Info, "Rewarded Load Failed: 1 t=2"));
  // The SDK's own failure report, arriving late, is not counted a second time.
  sdk->ReportLoadFailed(AdFormat::Rewarded, "reward-012345678");
  RunFrames(1);
  EXPECT_EQ(ads->RewardedLoadFailCount(), 1);
  // Without the time-out the rewarded load would hold the interstitial for the whole session.
  sdk->loadAnswer = FakeAdSdk::LoadAnswer::Fill;
  RunFrames(Seconds(40));
  EXPECT_TRUE(ads->RewardedReady());
  EXPECT_TRUE(ads->InterstitialReady());
}

TEST_F(AdServiceTest, AnInterstitialWithNoneReadyIsReportedAndNotShown) {
  sdk->loadAnswer = FakeAdSdk::LoadAnswer::Never;
  StartAds(sdk);
  RunFrames(2);
  ASSERT_TRUE(RunToEnd(ads->CoShowInterstitial("")));
  EXPECT_FALSE(ads->LastAdShown());
  EXPECT_TRUE(sdk->shows.empty());
  EXPECT_EQ(recorder->Count("dv_interstitial_not_ready"), 1);
  // A rewarded one that is not ready reports nothing.
  ASSERT_TRUE(RunToEnd(ads->CoShowRewarded()));
  EXPECT_EQ(recorder->Count("dv_interstitial_not_ready"), 1);
}

TEST_F(AdServiceTest, ShownAdvertisementsReportRevenueAndOneClickEach) {
  StartReady();
  auto show = ads->StartRoutine(ads->CoShowInterstitial("after_level"));
  RunFrames(2);
  EXPECT_TRUE(ads->Playing());
  sdk->Click();
  sdk->Click();
  RunFrames(2);
  sdk->Close(false);
  RunFrames(2);
  ASSERT_TRUE(show.Done());
  EXPECT_TRUE(ads->LastAdShown());
  EXPECT_FALSE(ads->Playing());
  EXPECT_EQ(recorder->Count("dv_revenue placement=interstitial revenue=0.01"), 1);
  EXPECT_EQ(recorder->Count("dv_ad_click placement=interstitial"), 1);
  // Hidden, it loads again at once.
  EXPECT_EQ(sdk->Count(sdk->loads, AdFormat::Interstitial), 2);

  // A paid revenue of 0 reports nothing; a new show may be clicked again.
  sdk->revenue = 0;
  RunFrames(Seconds(1.1f));
  show = ads->StartRoutine(ads->CoShowInterstitial(""));
  RunFrames(1);
  sdk->Click();
  sdk->Close(false);
  RunFrames(3);
  EXPECT_EQ(recorder->Count("dv_revenue"), 1);
  EXPECT_EQ(recorder->Count("dv_ad_click placement=interstitial"), 2);
}

TEST_F(AdServiceTest, ARewardedAdvertisementThatPaidItsRewardStaysIdleUntilAskedAgain) {
  StartReady();
  struct Case {
    const char* what;
    bool reward;
    bool idleAfter;
  };
  for (const Case& c : {Case{"closed early", false, false}, Case{"watched to the end", true, true}}) {
    ads->LoadRewarded();
    RunFrames(Seconds(1.1f));
    ASSERT_TRUE(ads->RewardedReady()) << c.what;
    auto show = ads->StartRoutine(ads->CoShowRewarded());
    RunFrames(1);
    sdk->Close(c.reward);
    RunFrames(2);
    ASSERT_TRUE(show.Done()) << c.what;
    EXPECT_TRUE(ads->LastAdShown()) << c.what;
    EXPECT_EQ(ads->LastRewardedReceived(), c.reward) << c.what;
    EXPECT_EQ(ads->RewardedLoadTimer() <= -AdService::kStateLimit, c.idleAfter) << c.what;
  }
}

// The fault: a show asked for while another advertisement plays returned before clearing the
// results, so the game read the previous advertisement's reward and granted it again.
TEST_F(AdServiceTest, AShowRefusedWhileAnotherPlaysLeavesNoStaleReward) {
  StartReady();
  ads->LoadRewarded();
  RunFrames(Seconds(1.1f));
  auto rewarded = ads->StartRoutine(ads->CoShowRewarded());
  RunFrames(1);
  sdk->Close(true);
  RunFrames(2);
  ASSERT_TRUE(rewarded.Done());
  ASSERT_TRUE(ads->LastRewardedReceived());

  auto interstitial = ads->StartRoutine(ads->CoShowInterstitial(""));
  RunFrames(1);
  ASSERT_TRUE(ads->Playing());
  ASSERT_TRUE(RunToEnd(ads->CoShowRewarded(), 1));
  EXPECT_FALSE(ads->LastRewardedReceived());
  EXPECT_FALSE(ads->LastAdShown());
  EXPECT_EQ(sdk->Count(sdk->shows, AdFormat::Rewarded), 1);
  sdk->Close(false);
  RunFrames(2);
  EXPECT_TRUE(interstitial.Done());
}

TEST_F(AdServiceTest, ADisplayFailureIsReportedAndEndsTheShow) {
  StartReady();
  auto show = ads->StartRoutine(ads->CoShowInterstitial(""));
  RunFrames(1);
  sdk->FailDisplay();
  RunFrames(2);
  EXPECT_TRUE(show.Done());
  EXPECT_FALSE(ads->LastAdShown());
  EXPECT_EQ(recorder->Count("dv_error arg=AddService.InterstitialDisplayFailed"), 1);
}

// An advertisement that never reports its end: the emergency button shows after 5 s, and a tap
// on it moves on. The skip counts as shown (the interstitial's pacing relies on it) and is logged.
TEST_F(AdServiceTest, TheEmergencyButtonEndsAnAdvertisementThatNeverCloses) {
  StartReady();
  auto show = ads->StartRoutine(ads->CoShowInterstitial(""));
  RunFrames(Seconds(4.9f));
  EXPECT_TRUE(ads->Playing());
  EXPECT_FALSE(ads->AnyVisible());
  RunFrames(Seconds(0.2f));
  ASSERT_TRUE(ads->AnyVisible());
  EXPECT_TRUE(button->gameObject()->ActiveSelf());
  button->onClick.Invoke();
  RunFrames(1);
  EXPECT_TRUE(show.Done());
  EXPECT_FALSE(ads->Playing());
  EXPECT_TRUE(ads->LastAdShown());
  EXPECT_FALSE(ads->AnyVisible());
  EXPECT_TRUE(log.Contains(LogType::Warning, "the emergency next button skipped the interstitial advertisement"));
}

TEST_F(AdServiceTest, TheBannerShowsWhenItFirstLoadsAndHidesOnRequest) {
  keys.banner = true;
  StartAds(sdk);
  RunFrames(2);
  EXPECT_EQ(sdk->bannerId, "banner-012345678");
  EXPECT_FALSE(sdk->bannerShown);
  auto loaded = sdk->handlers[static_cast<size_t>(AdFormat::Banner)].loaded;
  ASSERT_TRUE(loaded);
  loaded("banner-012345678", {});
  EXPECT_TRUE(sdk->bannerShown);
  // Shown once: the handler took itself off.
  EXPECT_FALSE(sdk->handlers[static_cast<size_t>(AdFormat::Banner)].loaded);
  ads->HideBanner();
  RunFrames(1);
  EXPECT_FALSE(sdk->bannerShown);
}

}  // namespace
}  // namespace Dovra::HyperCasual
