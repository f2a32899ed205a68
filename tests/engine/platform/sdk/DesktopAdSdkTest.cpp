// The desktop advertisement stand-in on its own clock: when it answers, what it shows, what it
// reports through the handlers, and what its record file says (secrets masked).
#include "engine/platform/sdk/DesktopAdSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine::sdk {
namespace {

// Tests search the record file for this exact text to prove that the id never appears there
// unmasked.
constexpr const char* kUnit = "a41b0c82e9d5f6a7";

class DesktopAdSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override { Log::SetStderrEnabled(true); }

  std::unique_ptr<DesktopAdSdk> Make(DesktopAdSdk::Behaviour behaviour) {
    DesktopAdSdk::Options o;
    o.behaviour = behaviour;
    o.dataFolder = dir.Path();
    o.clock = [this] { return now; };
    o.countryCode = "JP";
    auto sdk = std::make_unique<DesktopAdSdk>(o);
    sdk->SetSdkKey("Qm2w8Ex_Rt5yUi3oPa9sDf4gHj6kLz1x");
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
      AdHandlers h;
      auto name = std::string(AdFormatName(f));
      h.loaded = [this, name](const std::string&, const AdInfo&) { heard.push_back(name + " loaded"); };
      h.loadFailed = [this, name](const std::string&, const AdError& e) {
        heard.push_back(name + " load failed " + std::to_string(e.code));
      };
      h.displayFailed = [this, name](const std::string&, const AdError& e, const AdInfo&) {
        heard.push_back(name + " display failed " + std::to_string(e.code));
      };
      h.clicked = [this, name](const std::string&, const AdInfo&) { heard.push_back(name + " clicked"); };
      h.hidden = [this, name](const std::string&, const AdInfo&) { heard.push_back(name + " hidden"); };
      h.revenuePaid = [this, name](const std::string&, const AdInfo& i) {
        heard.push_back(name + " revenue " + i.networkName);
      };
      // Set for all three formats, so a reward reported for an interstitial or a banner would show
      // up in `heard` and fail the comparison.
      h.rewardReceived = [this, name](const std::string&, const AdReward&, const AdInfo&) {
        heard.push_back(name + " reward");
      };
      sdk->SetHandlers(f, std::move(h));
    }
    sdk->Initialize();
    return sdk;
  }
  // Advances the clock by `seconds` in 0.1 s steps, delivering every step.
  void Pass(DesktopAdSdk& sdk, double seconds) {
    // The margin absorbs rounding: a hundred steps of 0.1 add up to slightly less than 10, so
    // without it Pass(10) would take a 101st step.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) {
      now += 0.1;
      sdk.DeliverCallbacks();
    }
  }
  // Raw text, not parsed records, so that a search also finds a secret in an unexpected field.
  std::string Records() const { return test::ReadBytes(dir / "analytics/ads.jsonl"); }

  test::TempFolder dir;
  double now = 10;
  std::vector<std::string> heard;
};

TEST_F(DesktopAdSdkTest, ParsesTheCommandLineNames) {
  for (auto b : {DesktopAdSdk::Behaviour::Fill, DesktopAdSdk::Behaviour::NoFill, DesktopAdSdk::Behaviour::Hang})
    EXPECT_EQ(DesktopAdSdk::ParseBehaviour(DesktopAdSdk::BehaviourName(b)), b);
  // Names are matched exactly: "Fill" with a capital is as unknown as the empty string, and both
  // give an empty result.
  EXPECT_FALSE(DesktopAdSdk::ParseBehaviour("Fill"));
  EXPECT_FALSE(DesktopAdSdk::ParseBehaviour(""));
}

// Brackets each delay between two looks at the state. The load is unanswered after 1.4 s and ready
// after 1.6 s. The countdown starts at 5 s: 4.9 s are left after one step, and at 5.1 s the
// advertisement can be closed. By 8.1 s it has closed without a tap.
TEST_F(DesktopAdSdkTest, FillLoadsShowsCountsDownPaysAndClosesByItself) {
  auto sdk = Make(DesktopAdSdk::Behaviour::Fill);
  EXPECT_FALSE(sdk->IsInitialized());
  Pass(*sdk, 0.6);
  EXPECT_TRUE(sdk->IsInitialized());
  EXPECT_EQ(sdk->CountryCode(), "JP");
  sdk->Load(AdFormat::Interstitial, kUnit);
  Pass(*sdk, 1.4);
  EXPECT_FALSE(sdk->IsReady(AdFormat::Interstitial, kUnit));
  Pass(*sdk, 0.2);
  EXPECT_TRUE(sdk->IsReady(AdFormat::Interstitial, kUnit));
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitial loaded"}));

  sdk->Show(AdFormat::Interstitial, kUnit, "");
  EXPECT_FALSE(sdk->IsReady(AdFormat::Interstitial, kUnit));  // shown once
  Pass(*sdk, 0.1);
  auto ad = sdk->FullScreenAd();
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->closable);
  // The tolerance covers the rounding error that the clock gathers from its repeated 0.1 s steps.
  EXPECT_NEAR(ad->secondsLeft, 4.9, 1e-4);
  // This early tap must have no effect, while the tap on the advertisement itself already counts
  // as a click during the countdown.
  sdk->TapClose();  // no close button yet
  sdk->TapAd();
  Pass(*sdk, 0.1);
  EXPECT_TRUE(sdk->FullScreenAd());
  Pass(*sdk, 4.9);
  ASSERT_TRUE(sdk->FullScreenAd());
  EXPECT_TRUE(sdk->FullScreenAd()->closable);
  Pass(*sdk, 3);
  EXPECT_FALSE(sdk->FullScreenAd());
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitial loaded", "interstitial revenue DesktopStandIn",
                                             "interstitial clicked", "interstitial hidden"}));
  // The record names what happened; the key and the id only masked.
  const std::string records = Records();
  for (const char* kind : {"\"initialize\"", "\"load\"", "\"loaded\"", "\"show\"", "\"impression\"", "\"click\"",
                           "\"closed\""})
    EXPECT_NE(records.find(kind), std::string::npos) << kind;
  EXPECT_NE(records.find("\"by\":\"itself\""), std::string::npos);
  EXPECT_EQ(records.find(kUnit), std::string::npos);
  EXPECT_EQ(records.find("Qm2w8Ex_Rt5yUi3oPa9sDf4gHj6kLz1x"), std::string::npos);
}

TEST_F(DesktopAdSdkTest, ARewardedAdvertisementPaysItsRewardWhenTheCountdownEndsAndClosesOnTap) {
  auto sdk = Make(DesktopAdSdk::Behaviour::Fill);
  Pass(*sdk, 0.6);
  sdk->Load(AdFormat::Rewarded, kUnit);
  Pass(*sdk, 1.6);
  sdk->Show(AdFormat::Rewarded, kUnit, "");
  Pass(*sdk, 7.9);
  EXPECT_FALSE(sdk->FullScreenAd()->rewardGranted);
  Pass(*sdk, 0.2);
  EXPECT_TRUE(sdk->FullScreenAd()->rewardGranted);
  sdk->TapClose();
  EXPECT_FALSE(sdk->FullScreenAd());
  // The screen is gone right after the tap, but the handlers' events are compared only after one
  // more delivery step.
  Pass(*sdk, 0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded loaded", "rewarded revenue DesktopStandIn", "rewarded reward",
                                             "rewarded hidden"}));
  EXPECT_NE(Records().find("\"by\":\"player\""), std::string::npos);
}

// Creating a banner starts its load without a Load call, so both requests are answered within the
// same 1.6 s, in the order they were made. Showing an interstitial that never loaded reports a
// display failure instead of staying silent.
TEST_F(DesktopAdSdkTest, NoFillAnswersEveryLoadWithNoFillAndAShowFails) {
  auto sdk = Make(DesktopAdSdk::Behaviour::NoFill);
  Pass(*sdk, 0.6);
  sdk->Load(AdFormat::Interstitial, kUnit);
  sdk->CreateBanner("3b8e6c0a5d27f94c", BannerPosition::BottomCenter);
  Pass(*sdk, 1.6);
  EXPECT_FALSE(sdk->IsReady(AdFormat::Interstitial, kUnit));
  EXPECT_FALSE(sdk->BannerAd());
  sdk->Show(AdFormat::Interstitial, kUnit, "");
  Pass(*sdk, 0.1);
  EXPECT_FALSE(sdk->FullScreenAd());
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitial load failed 204", "banner load failed 204",
                                             "interstitial display failed -24"}));
}

// The screen disappears between 7.9 and 8.1 s, just when a normal rewarded advertisement would
// grant its reward, but the game hears nothing. Callers that wait for a hidden event need a way
// out of this case.
TEST_F(DesktopAdSdkTest, HangEndsTheScreenWithoutTellingAnyone) {
  auto sdk = Make(DesktopAdSdk::Behaviour::Hang);
  Pass(*sdk, 0.6);
  sdk->Load(AdFormat::Rewarded, kUnit);
  Pass(*sdk, 1.6);
  sdk->Show(AdFormat::Rewarded, kUnit, "");
  Pass(*sdk, 7.9);
  EXPECT_TRUE(sdk->FullScreenAd());
  Pass(*sdk, 0.2);
  EXPECT_FALSE(sdk->FullScreenAd());
  // Ten more seconds give a late event the chance to arrive and fail the comparison below.
  Pass(*sdk, 10);
  // Paid, but neither the reward nor the end is ever reported.
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded loaded", "rewarded revenue DesktopStandIn"}));
  EXPECT_NE(Records().find("\"closed_without_events\""), std::string::npos);
}

TEST_F(DesktopAdSdkTest, TheBannerIsPaidAtEachImpressionAndRefreshes) {
  auto sdk = Make(DesktopAdSdk::Behaviour::Fill);
  Pass(*sdk, 0.6);
  sdk->CreateBanner("3b8e6c0a5d27f94c", BannerPosition::BottomCenter);
  Pass(*sdk, 1.6);
  EXPECT_FALSE(sdk->BannerAd());  // loaded, not shown yet
  sdk->ShowBanner("3b8e6c0a5d27f94c");
  // ShowBanner takes effect at once, with no clock step in between.
  ASSERT_TRUE(sdk->BannerAd());
  const int first = sdk->BannerAd()->creative;
  sdk->TapBanner();
  // This span holds exactly one refresh: it brings a new creative and one more pair of loaded and
  // revenue events. A second refresh would add another pair and break the expected list.
  Pass(*sdk, 30);
  EXPECT_NE(sdk->BannerAd()->creative, first);
  sdk->HideBanner("3b8e6c0a5d27f94c");
  EXPECT_FALSE(sdk->BannerAd());
  EXPECT_EQ(heard, (std::vector<std::string>{"banner loaded", "banner revenue DesktopStandIn", "banner clicked",
                                             "banner loaded", "banner revenue DesktopStandIn"}));
}

}  // namespace
}  // namespace engine::sdk
