/*
 * Follows analytics events from their value types through the queue to the two receivers, the
 * Firebase wrapper and the attribution wrapper. The queue holds events until it has a Firebase
 * wrapper that is no longer initializing, then sends the user properties ahead of them. A failed
 * or dummy Firebase wrapper does not block the queue, and the attribution side still gets the
 * events. The last tests check the Firebase wrapper alone, from its dependency check on another
 * thread to the names and parameters it passes on.
 */
#include "services/Analytics.h"

#include "AnalyticsTestFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/FirebaseWrapper.h"

#include <gtest/gtest.h>

namespace Dovra::HyperCasual {
namespace {

using engine::LogType;
using engine::sdk::DependencyStatus;
using testing::AnalyticsFixture;
using testing::RecordingFirebase;

// Whole pieces are appended, so a multi-byte character is never split here. A count of zero or
// less gives an empty text.
std::string Repeat(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(AnalyticsParam, TextsAreCutTo99CharactersAndNullBecomesEmpty) {
  // The limit counts characters, not bytes: 99 kana take 297 bytes and 99 of the four-byte
  // characters take 396. A cut by bytes would split a character or shorten these texts too far.
  struct Case {
    const char* label;
    const char* input;  // null: a null text
    std::string expected;
  };
  const std::string ascii150 = Repeat("a", 150);
  const std::string kana150 = Repeat("あ", 150);
  const std::string emoji120 = Repeat("🚀", 120);
  const std::string almost = Repeat("b", 98) + "é";  // 99 characters, 100 bytes
  // After 98 letters the byte E3 counts as the 99th character and stays, while 81 would be the
  // 100th and is cut.
  const std::string broken = Repeat("c", 98) + "\xE3\x81";  // a cut-short sequence counts byte by byte
  // The cases hold pointers into the strings above, so those have to stay named locals that live
  // until the loop ends.
  const Case cases[] = {
      {"150 ASCII", ascii150.c_str(), Repeat("a", 99)},
      {"null", nullptr, ""},
      {"empty", "", ""},
      {"99 with a two-byte character", almost.c_str(), almost},
      {"150 kana", kana150.c_str(), Repeat("あ", 99)},
      {"120 four-byte characters", emoji120.c_str(), Repeat("🚀", 99)},
      {"malformed tail", broken.c_str(), Repeat("c", 98) + "\xE3"},
  };
  for (const auto& c : cases) {
    Analytics::Param named("arg", c.input);
    Analytics::Param typed(Analytics::ParamType::LevelName, c.input);
    EXPECT_EQ(named.StringValue(), c.expected) << c.label;
    EXPECT_EQ(typed.StringValue(), c.expected) << c.label;
    EXPECT_EQ(named.ValueType(), Analytics::ValueType::String) << c.label;
  }
}

TEST(AnalyticsParam, ConstructorsSetTypeNameAndValueKind) {
  using PT = Analytics::ParamType;
  using VT = Analytics::ValueType;
  // A parameter built from a type has no custom name, and one built from a name gets the type
  // Custom. The integer 1 << 40 does not fit into 32 bits, so it shows that the wide value keeps
  // its kind.
  struct Case {
    Analytics::Param param;
    PT type;
    std::optional<std::string> name;
    VT valueType;
  } cases[] = {
      {{PT::Index, 3}, PT::Index, std::nullopt, VT::Int},
      {{PT::Index, int64_t{1} << 40}, PT::Index, std::nullopt, VT::Int},
      {{PT::LevelName, "Level0"}, PT::LevelName, std::nullopt, VT::String},
      {{PT::Custom, 0.5}, PT::Custom, std::nullopt, VT::Float},
      {{"coin_id", 7}, PT::Custom, "coin_id", VT::Int},
      {{"revenue", 0.25f}, PT::Custom, "revenue", VT::Float},
      {{"version", std::string("0.1.0")}, PT::Custom, "version", VT::String},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.param.Type(), c.type);
    EXPECT_EQ(c.param.CustomName(), c.name);
    EXPECT_EQ(c.param.ValueType(), c.valueType);
  }
  EXPECT_EQ(Analytics::Param(PT::Index, int64_t{1} << 40).IntValue(), int64_t{1} << 40);
  // 0.25 is exact in both float and double, so widening it changes nothing and an exact comparison
  // is allowed.
  EXPECT_EQ(Analytics::Param("revenue", 0.25f).FloatValue(), 0.25);
}

TEST(AnalyticsEvent, TheNameIsKeptOnlyForCustomEvents) {
  EXPECT_EQ(Analytics::Event(Analytics::EventType::LevelStart, "ignored", {}).CustomName(), std::nullopt);
  EXPECT_EQ(Analytics::Event(Analytics::EventType::Custom, "dv_x", {}).CustomName(), "dv_x");
  Analytics::Event named("dv_get_coin", {Analytics::Param("coin_id", 1)});
  EXPECT_EQ(named.Type(), Analytics::EventType::Custom);
  EXPECT_EQ(named.Parameters().size(), 1u);
}

// Gives each test a queue over a started attribution wrapper. The Firebase recorder is ready by
// default but is not attached, so a test can fill the queue first and choose the moment of
// SetFirebase.
class AnalyticsQueueTest : public AnalyticsFixture {
 protected:
  void SetUp() override {
    adjust = MakeAdjust();
    queue = std::make_unique<Analytics>(adjust);
  }
  AdjustWrapper* adjust = nullptr;
  std::unique_ptr<Analytics> queue;
  std::shared_ptr<RecordingFirebase> firebase = std::make_shared<RecordingFirebase>();
};

TEST_F(AnalyticsQueueTest, EventsBeforeTheWrapperIsReadyAreSentInOrderAfterTheUserProperties) {
  queue->AddEvent("dv_first_open");
  queue->AddEvent(Analytics::EventType::LevelStart);
  queue->SetUserProperty({{{"test_group_0", "ctrl_1"}, {"test_group_1", ""}}});
  queue->AddEvent("dv_get_coin");
  // Three events are counted although four calls were made: the user properties are kept apart
  // from the queue.
  EXPECT_EQ(queue->QueuedCount(), 3u);
  EXPECT_TRUE(GenericNames().empty());

  firebase->initializing = true;
  queue->SetFirebase(firebase);
  queue->ManualUpdate();
  EXPECT_EQ(queue->QueuedCount(), 3u) << "held while the wrapper initializes";

  firebase->initializing = false;
  queue->ManualUpdate();
  EXPECT_EQ(queue->QueuedCount(), 0u);
  // The recorder writes an event without a custom name as "type" and its enum number, so "type1"
  // is the LevelStart event.
  EXPECT_EQ(firebase->events, (std::vector<std::string>{"dv_first_open", "type1", "dv_get_coin"}));
  EXPECT_EQ(firebase->userPropertySends, 1);
  // The user properties come first although they were set after two of the events, so that the
  // receivers know the test groups before the first event arrives.
  EXPECT_EQ(GenericNames(), (std::vector<std::string>{"user_properties", "dv_first_open", "level_start", "dv_get_coin"}));
  EXPECT_EQ(Callback(attributionSdk->events[0], "test_group_0"), "ctrl_1");

  // Once per run: a later set replaces the pairs but sends nothing.
  queue->SetUserProperty({{{"test_group_0", "other"}}});
  // No ManualUpdate follows: once the wrapper is ready, AddEvent passes the event on by itself.
  queue->AddEvent("dv_store_review");
  EXPECT_EQ(firebase->userPropertySends, 1);
  EXPECT_EQ(GenericNames().back(), "dv_store_review");
}

TEST_F(AnalyticsQueueTest, AFailedCheckSendsToAttributionOnly) {
  // Not initializing and not ready together mean that the check has ended in failure. The queue
  // must treat this as final and stop holding events, or the attribution side would get nothing
  // either.
  firebase->ready = false;
  queue->SetFirebase(firebase);
  queue->SetUserProperty({{{"test_group_0", "a"}}});
  queue->AddEvent("dv_level_fail");
  EXPECT_TRUE(firebase->events.empty());
  EXPECT_EQ(firebase->userPropertySends, 0);
  EXPECT_EQ(GenericNames(), (std::vector<std::string>{"user_properties", "dv_level_fail"}));
  // The once-per-run mark is set even though Firebase received nothing, because the attribution
  // side has had its copy.
  EXPECT_TRUE(queue->UserPropertySent());
}

TEST_F(AnalyticsQueueTest, TheDummyWrapperFlushesAtOnceToAttributionAsGenericEvents) {
  // A dummy is in the same state as a failed check from the beginning, and the zero count of
  // started checks below shows that it does not touch the SDK. No ManualUpdate is called in this
  // test, so SetFirebase and AddEvent alone must move the events.
  auto dummy = std::make_shared<FirebaseWrapper>(/*isDummy=*/true);
  EXPECT_FALSE(dummy->Initializing());
  EXPECT_FALSE(dummy->Ready());
  queue->AddEvent("dv_first_open", {Analytics::Param("version", "0.1.0")});
  queue->SetFirebase(dummy);
  queue->AddEvent(Analytics::EventType::LevelEnd, {Analytics::Param("level_time", 0.5)});
  EXPECT_EQ(analyticsSdk->checksStarted, 0);
  EXPECT_TRUE(analyticsSdk->events.empty());
  ASSERT_EQ(attributionSdk->events.size(), 2u);
  for (const auto& e : attributionSdk->events) EXPECT_EQ(Callback(e, "adid"), attributionSdk->adid);
  EXPECT_EQ(GenericNames(), (std::vector<std::string>{"dv_first_open", "level_end"}));
  EXPECT_EQ(Callback(attributionSdk->events[1], "level_time"), "0.500000000000000000");
}

TEST_F(AnalyticsQueueTest, InitializeQueuesFirstOpenOnlyOnAFirstOpen) {
  struct Case {
    bool firstOpen;
    std::vector<std::string> names;
  } cases[] = {{true, {"dv_first_open", "dv_session_start"}}, {false, {"dv_session_start"}}};
  for (const auto& c : cases) {
    attributionSdk->events.clear();
    // A new queue per round starts empty, with nothing sent yet. It shares the attribution wrapper
    // of the fixture, whose own queue stays unused here.
    Analytics fresh(adjust);
    fresh.Initialize(c.firstOpen);
    fresh.SetFirebase(firebase);
    fresh.ManualUpdate();
    EXPECT_EQ(GenericNames(), c.names) << c.firstOpen;
    for (const auto& e : attributionSdk->events) EXPECT_EQ(Callback(e, "version"), engine::Application::Version());
  }
}

TEST_F(AnalyticsQueueTest, RevenueAndPurchaseReachBothTheQueueAndTheAttributionReports) {
  queue->SetFirebase(firebase);
  // One call feeds two channels: the attribution SDK gets a separate ad revenue report, and the
  // queue gets an ordinary event.
  queue->AddRevenueEvent("interstitial", 0.0125, "ExampleNetwork", "a41b0c82e9d5f6a7", "between_levels");
  ASSERT_EQ(attributionSdk->adRevenues.size(), 1u);
  const auto& r = attributionSdk->adRevenues[0];
  EXPECT_EQ(r.source, "applovin_max_sdk");
  EXPECT_EQ(r.currency, "USD");
  EXPECT_EQ(r.revenue, 0.0125);
  EXPECT_EQ(r.network, "ExampleNetwork");
  EXPECT_EQ(r.adUnit, "a41b0c82e9d5f6a7");
  EXPECT_EQ(r.placement, "between_levels");
  // The word "placement" differs between the channels. In the event it holds the first argument,
  // the kind of ad, while in the revenue report it holds the last one, "between_levels".
  EXPECT_EQ(Callback(attributionSdk->events.back(), "placement"), "interstitial");
  // 0.0125 has no exact binary form, so its eighteen-decimal text ends in 1. The report above
  // carries the number itself and can be compared exactly.
  EXPECT_EQ(Callback(attributionSdk->events.back(), "revenue"), "0.012500000000000001");

  engine::LogCapture log;
  queue->AddPurchaseEvent({"coins_100", 1.99, "JPY", "¥1.99"});
  EXPECT_EQ(firebase->events.back(), "dv_purchase");
  // Taking the last event relies on the purchase report reaching the SDK after whatever the queue
  // sends for the same purchase.
  const auto& purchase = attributionSdk->events.back();
  EXPECT_EQ(purchase.token, "") << "this build has no purchase token, the event is still handed over";
  EXPECT_EQ(purchase.revenue, 1.99);
  EXPECT_EQ(purchase.currency, "JPY");
  EXPECT_TRUE(log.Contains(LogType::Info, "PurchaseEvent: coins_100 1.99 JPY ¥1.99"));
}

TEST_F(AnalyticsQueueTest, ErrorEventsCarryTheirTextAsArg) {
  queue->SetFirebase(firebase);
  queue->AddErrorEvent("AddService.InterstitialDisplayFailed");
  EXPECT_EQ(GenericNames().back(), "dv_error");
  EXPECT_EQ(Callback(attributionSdk->events.back(), "arg"), "AddService.InterstitialDisplayFailed");
}

TEST_F(AnalyticsQueueTest, ADestroyedAttributionWrapperIsSkipped) {
  queue->SetFirebase(firebase);
  // The queue refers to the wrapper without keeping it alive. Once the object is destroyed,
  // Adjust() gives null and the event still has to reach Firebase.
  scene.DestroyImmediate(adjust->gameObject());
  EXPECT_EQ(queue->Adjust(), nullptr);
  queue->AddEvent("dv_store_review");
  EXPECT_EQ(firebase->events, std::vector<std::string>{"dv_store_review"});
}

class FirebaseWrapperTest : public AnalyticsFixture {};

TEST_F(FirebaseWrapperTest, TheCheckCompletesOnAnotherThreadAndSetsTheFlags) {
  struct Case {
    DependencyStatus status;
    bool ready;
    const char* error;  // null: none expected
  } cases[] = {
      {DependencyStatus::Available, true, nullptr},
      {DependencyStatus::UnavailableMissing, false, "Firebase Dependencies error: UnavailableMissing"},
  };
  for (const auto& c : cases) {
    // Construction alone starts the dependency check, which is why the wrapper is already
    // initializing on the next line.
    FirebaseWrapper wrapper(false, analyticsSdk);
    EXPECT_TRUE(wrapper.Initializing());
    EXPECT_FALSE(wrapper.Ready());
    ASSERT_TRUE(analyticsSdk->CheckPending());
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture log;
    analyticsSdk->CompleteCheck(c.status);
    // The completion logs from another thread, so its queued messages have to be delivered here
    // before the capture is read.
    engine::Log::DeliverQueued();
    engine::Log::SetStderrEnabled(true);
    EXPECT_NE(analyticsSdk->completionThread, std::this_thread::get_id());
    // Initializing ends on success and on failure alike, and only Ready tells the two apart. The
    // queue depends on this to release its events after a failure.
    EXPECT_FALSE(wrapper.Initializing());
    EXPECT_EQ(wrapper.Ready(), c.ready);
    EXPECT_TRUE(log.Contains(LogType::Info, "FirebaseApp.CheckAndFixDependenciesAsync End: time="));
    EXPECT_TRUE(log.Contains(LogType::Info, std::string(" Status=") +
                                                std::string(engine::sdk::DependencyStatusName(c.status))));
    EXPECT_EQ(log.Count(LogType::Error), c.error ? 1 : 0);
    if (c.error) {
      EXPECT_TRUE(log.Contains(LogType::Error, c.error));
    }
  }
}

// The wrapper is destroyed at the end of its block while its check is still pending. The
// completion must then leave the dead object alone, and the test passes if these calls return
// normally.
TEST_F(FirebaseWrapperTest, ACompletionAfterTheWrapperIsGoneIsHarmless) {
  { FirebaseWrapper wrapper(false, analyticsSdk); }
  engine::Log::SetStderrEnabled(false);
  analyticsSdk->CompleteCheck(DependencyStatus::Available);
  engine::Log::DeliverQueued();
  engine::Log::SetStderrEnabled(true);
}

TEST_F(FirebaseWrapperTest, EventsUseThePredefinedNamesAndSkipNamelessOnes) {
  FirebaseWrapper wrapper(false, analyticsSdk);
  // The check is completed first so that the wrapper is ready before the first event is sent.
  analyticsSdk->CompleteCheck(DependencyStatus::Available);
  engine::Log::DeliverQueued();
  using ET = Analytics::EventType;
  // An empty name and an enum value without a predefined name both leave nothing to call the
  // event, so it is skipped. The flag tells whether the SDK was called with a parameter list,
  // which events without parameters do not use.
  struct Case {
    Analytics::Event event;
    const char* sdkName;  // null: nothing sent
    bool withParameters;
  } cases[] = {
      {{ET::AppOpen}, "app_open", false},
      {{ET::LevelStart, {Analytics::Param("total_play_time", 1.5)}}, "level_start", true},
      {{ET::LevelEnd, {Analytics::Param(Analytics::ParamType::Index, 4)}}, "level_end", true},
      {{"dv_store_review"}, "dv_store_review", false},
      {{""}, nullptr, false},
      {{static_cast<ET>(9)}, nullptr, false},
  };
  for (const auto& c : cases) {
    analyticsSdk->events.clear();
    wrapper.SendEvent(c.event);
    if (!c.sdkName) {
      EXPECT_TRUE(analyticsSdk->events.empty());
      continue;
    }
    ASSERT_EQ(analyticsSdk->events.size(), 1u) << c.sdkName;
    EXPECT_EQ(analyticsSdk->events[0].name, c.sdkName);
    EXPECT_EQ(analyticsSdk->events[0].withParameters, c.withParameters) << c.sdkName;
  }
  wrapper.SendUserProperty({{{"test_group_0", "x"}, {"test_group_1", ""}}});
  // An empty set adds nothing, so the list checked below still holds just the two pairs from the
  // first call, the empty value included.
  wrapper.SendUserProperty({});
  EXPECT_EQ(analyticsSdk->userProperties,
            (std::vector<std::pair<std::string, std::string>>{{"test_group_0", "x"}, {"test_group_1", ""}}));
}

TEST(FirebaseParameter, NamesAndValuesFollowTheParameterKind) {
  using PT = Analytics::ParamType;
  using Value = decltype(engine::sdk::AnalyticsParameter::value);
  // A parameter that ends up without a name, being Custom and nameless or of an unknown type,
  // becomes an empty place with a default value. An integer given as int arrives as int64_t.
  struct Case {
    Analytics::Param src;
    std::string name;  // empty: an empty place
    Value value;
  } cases[] = {
      {{PT::Index, 3}, "index", int64_t{3}},
      {{PT::LevelName, "Level0"}, "level_name", std::string("Level0")},
      {{"level_time", 2.5}, "level_time", 2.5},
      {{PT::Custom, 1}, "", {}},  // custom without a name
      {{static_cast<PT>(7), 1}, "", {}},
  };
  for (const auto& c : cases) {
    auto p = FirebaseWrapper::CreateFirebaseParameter(c.src);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.value, c.value) << c.name;
    EXPECT_EQ(p.Empty(), c.name.empty());
  }
}

}  // namespace
}  // namespace Dovra::HyperCasual
