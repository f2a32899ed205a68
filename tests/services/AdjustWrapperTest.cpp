/*
 * Drives an attribution wrapper made by the fixture and compares what it hands to the fake SDK:
 * token events that carry only a token, generic events that carry text parameters, and the
 * attribution record that comes back through a callback. Time reaches the engagement timer only
 * through ManualUpdate, while the callback needs a run frame to arrive. The later tests cover the
 * key classes the wrapper reads its tokens from, including how a settings text overrides the
 * compiled-in values. Tests that run several cases on the fake clear its event list in each round,
 * because it keeps growing.
 */
#include "services/AdjustWrapper.h"

#include "AnalyticsTestFixture.h"
#include "engine/core/Log.h"
#include "services/AdKeysAerovane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Dovra::HyperCasual {
namespace {

using engine::LogType;
using testing::AnalyticsFixture;

class AdjustWrapperTest : public AnalyticsFixture {};

TEST_F(AdjustWrapperTest, StartUsesTheBuildsAppTokenInProductionWithCostData) {
  MakeAdjust();
  ASSERT_EQ(attributionSdk->starts, 1);
  EXPECT_EQ(attributionSdk->config.appToken, "k3mq9wz5rt8h");
  EXPECT_EQ(attributionSdk->config.environment, engine::sdk::AttributionEnvironment::Production);
  EXPECT_TRUE(attributionSdk->config.needsCost);
  EXPECT_EQ(attributionSdk->config.receiverName, "CpiKit");
  // This build has no session-start token: the start sends nothing.
  EXPECT_TRUE(attributionSdk->events.empty());
}

TEST_F(AdjustWrapperTest, TokenEventsOfLevelStartEndAndLoop) {
  auto* adjust = MakeAdjust();
  // An absent key and a key holding empty text must both send nothing here. Generic events differ:
  // they go out even when their token is empty.
  struct Case {
    const char* label;
    std::function<void()> call;
    std::vector<std::string> tokens;
  } cases[] = {
      {"level start", [&] { adjust->OnLevelStart(); }, {"y3kd7a"}},
      {"level end", [&] { adjust->OnLevelEnd(false); }, {"w8hcqe"}},
      {"level end, looped", [&] { adjust->OnLevelEnd(true); }, {"w8hcqe", "r5bmzu"}},
      {"no token", [&] { adjust->SendEvent(AdKeys::Key{}); }, {}},
      {"empty token", [&] { adjust->SendEvent(AdKeys::Key{""}); }, {}},
  };
  for (const auto& c : cases) {
    attributionSdk->events.clear();
    c.call();
    EXPECT_EQ(attributionSdk->Tokens(), c.tokens) << c.label;
    // Token events carry no callback parameters. GenericNames in the fixture relies on this, since
    // it picks out generic events by their "event_name" entry.
    for (const auto& e : attributionSdk->events) EXPECT_TRUE(e.callbackParameters.empty()) << c.label;
  }
}

TEST_F(AdjustWrapperTest, EngagementEveryIntervalOfScaledTimeKeepingTheRemainder) {
  // One update sends at most one event and takes one interval off the timer. A 65 s frame sends
  // once and leaves 65 - 30 = 35, and the zero-length frame after it sends again and leaves 5. The
  // 4510 frames of 0.02 s add up to 90.2 s, so three events go out and 0.2 s stays.
  struct Case {
    const char* label;
    std::vector<float> frames;
    size_t sent;
    float remainder;
  } cases[] = {
      {"29.9 s", {29.9f}, 0, 29.9f},
      {"exactly 30 s in two frames", {20, 10}, 1, 0},
      {"one 31 s frame", {31}, 1, 1},
      {"one 65 s frame sends once", {65}, 1, 35},
      {"and the next frame again", {65, 0}, 2, 5},
      {"90.2 s of short frames", std::vector<float>(4510, 0.02f), 3, 0.2f},
  };
  for (const auto& c : cases) {
    // A new wrapper in each round starts its timer at zero. The list is cleared after MakeAdjust,
    // so that only events from the updates below are counted.
    auto* adjust = MakeAdjust();
    attributionSdk->events.clear();
    for (float dt : c.frames) adjust->ManualUpdate(dt);
    EXPECT_EQ(attributionSdk->events.size(), c.sent) << c.label;
    for (const auto& e : attributionSdk->events) EXPECT_EQ(e.token, "t2jgkx") << c.label;
    // The tolerance takes up the rounding error that builds up when thousands of short float
    // frames are summed.
    EXPECT_NEAR(adjust->EngagementTime(), c.remainder, 0.02) << c.label;
  }
}

TEST_F(AdjustWrapperTest, ANonPositiveIntervalSendsNoEngagementEvents) {
  auto* adjust = MakeAdjust();
  // With an interval of zero there is nothing sensible to subtract from the timer, so the wrapper
  // must send nothing and warn. Three updates give one warning, so the message is not repeated per
  // frame.
  adjust->engagementEventInterval = 0;
  engine::LogCapture log;
  engine::Log::SetStderrEnabled(false);
  for (int i = 0; i < 3; ++i) adjust->ManualUpdate(1);
  engine::Log::SetStderrEnabled(true);
  EXPECT_TRUE(attributionSdk->events.empty());
  EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(AdjustWrapperTest, QueuedEventsBecomeGenericEventsWithTextParameters) {
  auto* adjust = MakeAdjust();
  using PT = Analytics::ParamType;
  // Five parameters go in and four come out after "event_name" and "adid": the Custom one without
  // a name has no key to be sent under and is left out. The largest int64 value checks that
  // integers are not turned into text by way of a double, which could not hold all its digits.
  adjust->SendEvent(Analytics::Event(Analytics::EventType::LevelEnd,
                                     {Analytics::Param(PT::LevelName, "Level3"), Analytics::Param(PT::Index, -4),
                                      Analytics::Param("level_time", 0.5), Analytics::Param(PT::Custom, "nameless"),
                                      Analytics::Param("install_time", int64_t{9223372036854775807})}));
  ASSERT_EQ(attributionSdk->events.size(), 1u);
  const auto& e = attributionSdk->events[0];
  EXPECT_EQ(e.token, "") << "no generic token in this build";
  EXPECT_EQ(e.callbackParameters, (std::vector<std::pair<std::string, std::string>>{
                                      {"event_name", "level_end"},
                                      {"adid", attributionSdk->adid},
                                      {"level_name", "Level3"},
                                      {"index", "-4"},
                                      {"level_time", "0.500000000000000000"},
                                      {"install_time", "9223372036854775807"},
                                  }));
}

TEST(AdjustFloatText, EighteenDecimalsWhateverTheLocale) {
  // The text shows the stored double, not the literal: the double nearest to 0.1 is slightly
  // larger, so its eighteenth decimal comes out as 6. Values such as 0.5 and 1234567.25 are exact
  // in binary and end in zeros.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.500000000000000000"},
      {0, "0.000000000000000000"},
      {-2, "-2.000000000000000000"},
      {0.1, "0.100000000000000006"},
      {1234567.25, "1234567.250000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(AdjustWrapper::FloatText(c.value), c.text);
}

TEST_F(AdjustWrapperTest, UserPropertiesGoAsOneGenericEvent) {
  auto* adjust = MakeAdjust();
  // The pair with the empty value must stay in the event. The pairs keep their given order after
  // the two leading entries.
  adjust->SendUserProperty({{{"test_group_0", "ctrl_1"}, {"test_group_1", ""}}});
  ASSERT_EQ(attributionSdk->events.size(), 1u);
  EXPECT_EQ(attributionSdk->events[0].callbackParameters,
            (std::vector<std::pair<std::string, std::string>>{
                {"event_name", "user_properties"}, {"adid", attributionSdk->adid}, {"test_group_0", "ctrl_1"}, {"test_group_1", ""}}));
}

TEST_F(AdjustWrapperTest, WithoutStartTokenEventsAreSkippedAndGenericEventsStillGo) {
  auto* adjust = MakeAdjust(/*start=*/false);
  adjust->OnLevelStart();
  // 31 s is longer than the 30 s interval, so a started wrapper would send an engagement event
  // here.
  adjust->ManualUpdate(31);
  EXPECT_TRUE(attributionSdk->events.empty());
  adjust->SendEvent(Analytics::Event("dv_store_review"));
  EXPECT_EQ(GenericNames(), std::vector<std::string>{"dv_store_review"});
}

TEST_F(AdjustWrapperTest, TheAttributionCallbackArrivesInTheFrameAndIsLoggedInTextForm) {
  auto* adjust = MakeAdjust();
  EXPECT_FALSE(adjust->Attribution());
  engine::sdk::AttributionRecord record;
  record.adid = "ad";
  record.network = "Organic";
  record.costAmount = 0.25;
  record.costCurrency = "USD";
  attributionSdk->ReportAttribution(record);
  EXPECT_FALSE(adjust->Attribution()) << "delivered on the main thread in the frame, not at once";
  // The capture begins before the frame because the record is logged while that frame delivers it.
  engine::LogCapture log;
  RunFrames(1);
  ASSERT_TRUE(adjust->Attribution());
  EXPECT_EQ(adjust->Attribution()->Network, "Organic");
  EXPECT_EQ(adjust->Attribution()->CostAmount, 0.25);
  EXPECT_TRUE(log.Contains(LogType::Info, "[AttributeionInfo]\n\tAdId: ad\n\tNetwork: Organic\n"));

  // A later report replaces it.
  record.network = "Paid Network";
  attributionSdk->ReportAttribution(record);
  RunFrames(1);
  EXPECT_EQ(adjust->Attribution()->Network, "Paid Network");
}

TEST_F(AdjustWrapperTest, ACallbackForADestroyedWrapperIsDropped) {
  auto* adjust = MakeAdjust();
  // This copy of the callback outlives the component, as one held by the SDK would. The test
  // expects nothing beyond the call returning normally, so the callback has to notice that its
  // wrapper is gone.
  auto callback = attributionSdk->config.attributionChanged;
  scene.DestroyImmediate(adjust->gameObject());
  callback(engine::sdk::AttributionRecord{});
}

TEST(AttributionInfoText, OneLinePerFieldInOrderWithAnAbsentAmountEmpty) {
  AttributionInfo info{"a", "n", "g", "c", "cr", "cl", "tn", "tt", "ct", std::nullopt, "cc", "fb"};
  EXPECT_EQ(info.ToString(),
            "[AttributeionInfo]\n\tAdId: a\n\tNetwork: n\n\tAdGroup: g\n\tCampaign: c\n\tCreative: cr\n"
            "\tClickLabel: cl\n\tTrackerName: tn\n\tTrackerToken: tt\n\tCostType: ct\n\tCostAmount: \n"
            "\tCostCurrency: cc\n\tFbInstallReferrer: fb\n");
  // The log form prints the amount briefly as 1.5, unlike FloatText, which writes eighteen
  // decimals for event parameters.
  info.CostAmount = 1.5;
  EXPECT_NE(info.ToString().find("\tCostAmount: 1.5\n"), std::string::npos);
}

TEST_F(AdjustWrapperTest, TrackingAuthorizationChecks) {
  auto* adjust = MakeAdjust();
  engine::LogCapture log;
  // Both entry points ask the SDK for one check, but only the explicit CheckNewAttStatus call
  // leaves a log line.
  adjust->OnMaxSdkInitialized();
  EXPECT_EQ(attributionSdk->attChecks, 1);
  EXPECT_FALSE(log.Contains(LogType::Info, "checkForNewAttStatus"));
  adjust->CheckNewAttStatus();
  EXPECT_EQ(attributionSdk->attChecks, 2);
  EXPECT_TRUE(log.Contains(LogType::Info, "Adjust.checkForNewAttStatus() called."));
}

// ---- keys ----

std::vector<AdKeys::Key> AllKeys(const AdKeys& k) {
  // The comparisons below see only the keys listed here, so a key added to the class has to be
  // added to this list as well.
  return {k.MaxSdkKey(),
          k.MaxInterstitialAdUnitId(),
          k.MaxRewardedAdUnitId(),
          k.MaxBannerAdUnitId(),
          k.AdjustAppToken(),
          k.AdjustEngagementEventToken(),
          k.AdjustGenericEventToken(),
          k.AdjustLevelEndEventToken(),
          k.AdjustLevelLoopEventToken(),
          k.AdjustLevelStartEventToken(),
          k.AdjustPurchaseEventToken(),
          k.AdjustSessionStartEventToken()};
}

TEST(AdKeys, WithoutADerivedClassInstantiateLogsAndGivesNoKeys) {
  // This test runs without the fixture, so it empties the process-wide registration itself.
  // Instantiate must still return an object, one whose keys are all absent, so that callers need
  // no null check.
  AdKeys::ClearRegistered();
  engine::Log::SetStderrEnabled(false);
  engine::LogCapture log;
  auto keys = AdKeys::Instantiate();
  engine::Log::SetStderrEnabled(true);
  EXPECT_TRUE(log.Contains(LogType::Error, "AdKeys の派生クラスが見当たりません。"));
  for (const auto& k : AllKeys(*keys)) EXPECT_FALSE(k);
}

TEST_F(AdjustWrapperTest, TheShippedSettingsFileHoldsTheCompiledInValues) {
  engine::LogCapture log;
  auto keys = AdKeys::Instantiate();
  ASSERT_NE(dynamic_cast<AdKeysAerovane*>(keys.get()), nullptr);
  // An empty settings object leaves the compiled-in values in place, so equality means the shipped
  // file and the code agree on each listed key. Changing a key in one place only makes this fail.
  EXPECT_EQ(AllKeys(*keys), AllKeys(AdKeysAerovane("{}", "test")));
  EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
  EXPECT_EQ(keys->AdjustLevelLoopEventToken(), "r5bmzu");
  EXPECT_FALSE(keys->AdjustGenericEventToken());
  EXPECT_EQ(keys->MaxSdkKey()->size(), 86u);
  // No key reaches the log.
  for (const auto& e : log.Entries())
    for (const auto& k : AllKeys(*keys))
      if (k) {
        EXPECT_EQ(e.message.find(*k), std::string::npos);
      }
}

TEST(AdKeysAerovane, SettingsTextOverridesWithCompiledInDefaults) {
  // An explicit null is a valid way to switch a key off and logs nothing. A value of the wrong
  // kind or an unreadable text is an error and leaves the default, while a misspelt name only gets
  // a warning.
  struct Case {
    const char* label;
    const char* text;
    AdKeys::Key appToken;
    AdKeys::Key genericToken;
    int errors;
    int warnings;
  } cases[] = {
      {"override", R"({"AdjustAppToken": "zz11zz11zz11", "AdjustGenericEventToken": "g3n3r1"})", "zz11zz11zz11", "g3n3r1", 0, 0},
      {"null removes a key", R"({"AdjustAppToken": null})", std::nullopt, std::nullopt, 0, 0},
      {"wrong kind keeps the default", R"({"AdjustAppToken": 5})", "k3mq9wz5rt8h", std::nullopt, 1, 0},
      {"not JSON", "{AdjustAppToken", "k3mq9wz5rt8h", std::nullopt, 1, 0},
      {"not an object", "[1, 2]", "k3mq9wz5rt8h", std::nullopt, 1, 0},
      {"unknown key", R"({"AdjustAppTokn": "typo"})", "k3mq9wz5rt8h", std::nullopt, 0, 1},
  };
  for (const auto& c : cases) {
    engine::Log::SetStderrEnabled(false);
    // The capture lives for one round, so the counts below belong to a single case.
    engine::LogCapture log;
    AdKeysAerovane keys(c.text, "Settings/AdKeys");
    engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(keys.AdjustAppToken(), c.appToken) << c.label;
    EXPECT_EQ(keys.AdjustGenericEventToken(), c.genericToken) << c.label;
    // A key that the text does not mention keeps its default in each case, even when the text
    // cannot be parsed.
    EXPECT_EQ(keys.AdjustLevelEndEventToken(), "w8hcqe") << c.label;
    EXPECT_EQ(log.Count(LogType::Error), c.errors) << c.label;
    EXPECT_EQ(log.Count(LogType::Warning), c.warnings) << c.label;
    // The second constructor argument names the source of the settings, and each message has to
    // contain it so that a reader of the log can find the file.
    for (const auto& e : log.Entries()) EXPECT_NE(e.message.find("Settings/AdKeys"), std::string::npos) << c.label;
  }
}

}  // namespace
}  // namespace Dovra::HyperCasual
