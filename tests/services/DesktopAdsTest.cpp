// The advertisement service with the desktop stand-in, in each of its three behaviours, on the
// frame loop's fixed 0.02 s clock: what the game sees, what analytics hear, what the records say.
#include "AdServiceTestFixture.h"

#include "engine/platform/TempFolder.h"
#include "engine/platform/sdk/DesktopAdSdk.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Dovra::HyperCasual {
namespace {

using engine::LogType;
using engine::sdk::DesktopAdSdk;
using testing::AdServiceFixture;

class DesktopAdsTest : public AdServiceFixture {
 protected:
  void Start(DesktopAdSdk::Behaviour behaviour) {
    DesktopAdSdk::Options o;
    o.behaviour = behaviour;
    o.dataFolder = dir.Path();
    o.countryCode = "JP";
    StartAds(std::make_shared<DesktopAdSdk>(o));
  }
  // The SDK clock of every record of a kind and format, in order.
  std::vector<double> Clocks(const std::string& kind, const std::string& format = "interstitial") const {
    std::istringstream in(engine::test::ReadBytes(dir / "analytics/ads.jsonl"));
    std::vector<double> out;
    for (std::string line; std::getline(in, line);) {
      auto j = *engine::json::Parse(line);
      if (j["kind"] == kind && j.value("format", "") == format) out.push_back(j["clock"].get<double>());
    }
    return out;
  }
  engine::test::TempFolder dir;
};

TEST_F(DesktopAdsTest, FillShowsAPaidInterstitialThatEndsByItself) {
  Start(DesktopAdSdk::Behaviour::Fill);
  RunFrames(Seconds(4));
  ASSERT_TRUE(ads->InterstitialReady());
  const int frames = Seconds(9);
  ASSERT_TRUE(RunToEnd(ads->CoShowInterstitial(""), frames));
  EXPECT_TRUE(ads->LastAdShown());
  EXPECT_EQ(recorder->Count("dv_revenue placement=interstitial revenue=0.0125"), 1);
  ASSERT_EQ(Clocks("show").size(), 1u);
  ASSERT_EQ(Clocks("closed").size(), 1u);
  EXPECT_NEAR(Clocks("closed")[0] - Clocks("show")[0], 8, 0.05);  // 5 s countdown, 3 s to close by itself

  // A rewarded one grants its reward and goes idle.
  ads->LoadRewarded();
  RunFrames(Seconds(3));
  ASSERT_TRUE(ads->RewardedReady());
  ASSERT_TRUE(RunToEnd(ads->CoShowRewarded(), Seconds(12)));
  EXPECT_TRUE(ads->LastRewardedReceived());
  EXPECT_EQ(recorder->Count("dv_revenue placement=rewarded"), 1);
  EXPECT_FALSE(ads->IsRewardedQueued());
}

TEST_F(DesktopAdsTest, NoFillBacksOffWithGrowingWaitsAndReportsNotReady) {
  Start(DesktopAdSdk::Behaviour::NoFill);
  RunFrames(Seconds(26));
  const std::vector<double> loads = Clocks("load");
  ASSERT_GE(loads.size(), 4u);
  // Each answer comes 1.5 s after its load; the retry then waits 2, 4, 8 s.
  for (size_t i = 0; i + 1 < 4; ++i) {
    const double wait = 2 << i;
    EXPECT_NEAR(loads[i + 1] - loads[i], 1.5 + wait, 0.05) << "load " << i + 1;
  }
  EXPECT_TRUE(log.Contains(LogType::Info, "Interstitial Load Failed: 3 t=8"));
  ASSERT_TRUE(RunToEnd(ads->CoShowInterstitial(""), 2));
  EXPECT_FALSE(ads->LastAdShown());
  EXPECT_EQ(recorder->Count("dv_interstitial_not_ready"), 1);
  EXPECT_EQ(recorder->Count("dv_revenue"), 0);
}

TEST_F(DesktopAdsTest, HangNeedsTheEmergencyButtonToMoveOn) {
  Start(DesktopAdSdk::Behaviour::Hang);
  RunFrames(Seconds(4));
  ASSERT_TRUE(ads->InterstitialReady());
  auto show = ads->StartRoutine(ads->CoShowInterstitial(""));
  RunFrames(Seconds(4.9f));
  EXPECT_FALSE(ads->AnyVisible());
  RunFrames(Seconds(0.2f));
  EXPECT_TRUE(ads->AnyVisible());
  // The stand-in's screen goes at the end of its countdown, unreported; the game still waits.
  RunFrames(Seconds(30));
  EXPECT_FALSE(show.Done());
  EXPECT_TRUE(ads->Playing());
  EXPECT_EQ(Clocks("closed_without_events").size(), 1u);
  button->onClick.Invoke();
  RunFrames(1);
  EXPECT_TRUE(show.Done());
  EXPECT_TRUE(ads->LastAdShown());
  EXPECT_TRUE(log.Contains(LogType::Warning, "emergency next button skipped the interstitial advertisement"));
  // Paid, never closed: no reload was asked for.
  EXPECT_EQ(recorder->Count("dv_revenue placement=interstitial"), 1);
  EXPECT_EQ(Clocks("load").size(), 1u);
}

}  // namespace
}  // namespace Dovra::HyperCasual
