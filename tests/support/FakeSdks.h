/*
 * Replaces the analytics, attribution, vibration, advertisement and review services with objects
 * whose public fields hold both the recorded calls and the answers to give. Results that arrive
 * later in real use are held back: the dependency check until CompleteCheck, attribution records
 * and advertisement events until DeliverCallbacks, and review steps until the test completes them,
 * unless completeAtOnce is set. Both DeliverCallbacks methods empty their queue before running it,
 * so whatever a handler queues waits for the next delivery.
 */
#pragma once
// Scriptable stand-ins for the outside SDKs, for tests: they record every call, and the test
// decides when and how the asynchronous parts complete.

#include "engine/platform/sdk/AdSdk.h"
#include "engine/platform/sdk/AnalyticsSdk.h"
#include "engine/platform/sdk/AttributionSdk.h"
#include "engine/platform/sdk/ReviewSdk.h"
#include "engine/platform/sdk/VibrationDevice.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine::sdk::testing {

// Holds one dependency check at a time: a second CheckAndFixDependenciesAsync before CompleteCheck
// replaces the first callback, which then never runs.
class FakeAnalyticsSdk final : public IAnalyticsSdk {
 public:
  struct LoggedEvent {
    std::string name;
    // Tells the two LogEvent overloads apart, since an event logged with an empty parameter list
    // would otherwise look like one logged without any.
    bool withParameters = false;
    std::vector<AnalyticsParameter> parameters;
  };

  void CheckAndFixDependenciesAsync(CheckCallback onComplete) override {
    ++checksStarted;
    pending_ = std::move(onComplete);
  }
  // Runs the pending check's completion on another thread, as the vendor SDK does, and waits for it.
  void CompleteCheck(DependencyStatus status) {
    // The callback is taken out before it runs, so CheckPending is already false inside it and it
    // can start a new check that stays pending.
    CheckCallback callback = std::move(pending_);
    pending_ = nullptr;
    std::thread worker([&] {
      completionThread = std::this_thread::get_id();
      if (callback) callback(status);
    });
    // The worker uses this function's locals by reference, so it has to finish before they go out
    // of scope; joining also makes completionThread readable on return.
    worker.join();
  }
  bool CheckPending() const { return static_cast<bool>(pending_); }

  void LogEvent(const std::string& name) override { events.push_back({name, false, {}}); }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
    events.push_back({name, true, parameters});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    userProperties.emplace_back(name, value);
  }

  int checksStarted = 0;
  std::thread::id completionThread;
  std::vector<LoggedEvent> events;
  std::vector<std::pair<std::string, std::string>> userProperties;

 private:
  CheckCallback pending_;
};

class FakeAttributionSdk final : public IAttributionSdk {
 public:
  void Start(const AttributionConfig& c) override {
    ++starts;
    config = c;
  }
  bool Started() const override { return starts > 0; }
  void TrackEvent(const AttributionEvent& event) override { events.push_back(event); }
  void TrackAdRevenue(const AdRevenueRecord& record) override { adRevenues.push_back(record); }
  std::string AdvertisingId() const override { return adid; }
  void CheckForNewAttStatus() override { ++attChecks; }
  // Delivers what ReportAttribution queued, as the vendor SDK does in the next frame.
  void DeliverCallbacks() override {
    // Moving the records out first lets a callback call ReportAttribution without changing the
    // list being walked.
    auto due = std::move(pendingAttributions);
    pendingAttributions.clear();
    for (const auto& record : due)
      if (config.attributionChanged) config.attributionChanged(record);
  }
  void ReportAttribution(const AttributionRecord& record) { pendingAttributions.push_back(record); }

  // The token of every tracked event, in order (empty for events without a token).
  std::vector<std::string> Tokens() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.token);
    return out;
  }

  int starts = 0;
  int attChecks = 0;
  std::string adid = "0123456789abcdef0123456789abcdef";
  AttributionConfig config;
  std::vector<AttributionEvent> events;
  std::vector<AdRevenueRecord> adRevenues;
  std::vector<AttributionRecord> pendingAttributions;
};

// With failWith set, Vibrate and VibrateDefault throw before they record anything, so pulses and
// defaultPulses count only successful calls. HandheldVibrate ignores failWith.
class FakeVibrationDevice final : public IVibrationDevice {
 public:
  bool HasVibrator() override {
    ++hasVibratorQueries;
    return hasVibrator;
  }
  void Vibrate(int milliseconds) override {
    if (failWith) throw std::runtime_error(failWith);
    pulses.push_back(milliseconds);
  }
  void VibrateDefault() override {
    if (failWith) throw std::runtime_error(failWith);
    ++defaultPulses;
  }
  bool SupportsHandheldVibration() override { return handheldSupported; }
  void HandheldVibrate() override { ++handheldPulses; }

  bool hasVibrator = true;
  bool handheldSupported = true;
  const char* failWith = nullptr;
  int hasVibratorQueries = 0;
  std::vector<int> pulses;
  int defaultPulses = 0;
  int handheldPulses = 0;
};

// An advertisement SDK whose answers the test chooses. Loads answer at the next DeliverCallbacks
// (or never); a shown advertisement stays until the test ends it (Close, FailDisplay) unless
// `closeOnNextDelivery` is set, which ends it at the next delivery with the reward granted.
class FakeAdSdk final : public IAdSdk {
 public:
  enum class LoadAnswer { Fill, NoFill, Never };

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize() override { ++initializeCalls; }
  // Setting initializes to false imitates an SDK that was asked to start but never becomes ready.
  bool IsInitialized() const override { return initializeCalls > 0 && initializes; }
  std::string CountryCode() const override { return country; }
  void SetHandlers(AdFormat format, AdHandlers h) override { handlers[static_cast<size_t>(format)] = std::move(h); }
  void CreateBanner(const std::string& id, BannerPosition) override { bannerId = id; }
  void SetBannerBackgroundColor(const std::string&, float, float, float, float) override {}
  void ShowBanner(const std::string&) override { bannerShown = true; }
  void HideBanner(const std::string&) override { bannerShown = false; }
  void Load(AdFormat format, const std::string& id) override {
    loads.push_back(format);
    // With Never, the request is counted in loads but not queued, so changing loadAnswer later
    // does not revive it.
    if (loadAnswer != LoadAnswer::Never) pendingLoads.emplace_back(format, id);
  }
  bool IsReady(AdFormat format, const std::string& id) const override { return ready.count({format, id}) > 0; }
  void Show(AdFormat format, const std::string& id, const std::string& placement) override {
    shows.push_back(format);
    // Showing uses up the loaded advertisement: IsReady answers false for this id until another
    // load fills it.
    ready.erase({format, id});
    showing = Shown{format, id, placement};
    // The payment is queued at once, ahead of any reward or hidden event from a later Close. The
    // amount is read on delivery, so a change to revenue before then still counts.
    Post([this, format, id] {
      if (auto h = Handler(format).revenuePaid) h(id, AdInfo{id, format, "FakeNetwork", "", revenue});
    });
  }
  void ShowMediationDebugger() override { ++debuggerCalls; }
  void ShowCreativeDebugger() override { ++debuggerCalls; }
  void DeliverCallbacks() override {
    for (auto& [format, id] : pendingLoads) {
      // The answer is chosen at delivery, not at Load: a request queued under Fill fails if
      // loadAnswer has become NoFill by now. A fill calls no handler and shows only through
      // IsReady.
      if (loadAnswer == LoadAnswer::Fill) {
        ready.insert({format, id});
      } else {
        Post([this, format = format, id = id] {
          if (auto h = Handler(format).loadFailed) h(id, AdError{AdError::kNoFill, "No Fill"});
        });
      }
    }
    pendingLoads.clear();
    // Closing before the queue is taken puts the reward and hidden events into this same delivery,
    // after the payment queued by Show.
    if (closeOnNextDelivery && showing) Close(true);
    // Handlers may call Show or Close, which append to posted; running a separate list keeps the
    // loop's iterators valid.
    auto due = std::move(posted);
    posted.clear();
    for (auto& e : due) e();
  }

  // Ends the shown advertisement (posted for the next delivery), granting the reward first.
  void Close(bool grantReward) {
    if (!showing) return;
    // The events need the details after showing is cleared, so they carry their own copy.
    Shown s = *showing;
    showing.reset();
    // Other formats earn no reward even when grantReward is true; they only get the hidden event.
    if (grantReward && s.format == AdFormat::Rewarded)
      Post([this, s] {
        if (auto h = Handler(s.format).rewardReceived) h(s.id, AdReward{"reward", 1}, Info(s));
      });
    Post([this, s] {
      if (auto h = Handler(s.format).hidden) h(s.id, Info(s));
    });
  }
  void Click() {
    if (!showing) return;
    Shown s = *showing;
    // The advertisement stays in showing, so a click can be followed by Close or by further
    // clicks.
    Post([this, s] {
      if (auto h = Handler(s.format).clicked) h(s.id, Info(s));
    });
  }
  void FailDisplay() {
    if (!showing) return;
    Shown s = *showing;
    // Clearing showing makes a later Close do nothing, so a failed display yields neither a reward
    // nor a hidden event.
    showing.reset();
    Post([this, s] {
      if (auto h = Handler(s.format).displayFailed) h(s.id, AdError{-1, "failed"}, Info(s));
    });
  }
  // A load failure the SDK reports by itself (for instance after the game gave up waiting).
  void ReportLoadFailed(AdFormat format, const std::string& id) {
    // This bypasses pendingLoads, so the failure arrives whatever loadAnswer says and even if
    // nothing was requested.
    Post([this, format, id] {
      if (auto h = Handler(format).loadFailed) h(id, AdError{AdError::kNoFill, "No Fill"});
    });
  }
  int Count(const std::vector<AdFormat>& list, AdFormat format) const {
    int n = 0;
    for (AdFormat f : list) n += f == format;
    return n;
  }

  struct Shown {
    AdFormat format;
    std::string id;
    std::string placement;
  };
  LoadAnswer loadAnswer = LoadAnswer::Fill;
  bool initializes = true;
  bool closeOnNextDelivery = false;
  double revenue = 0.01;
  std::string country = "JP";
  std::string sdkKey;
  std::string bannerId;
  bool bannerShown = false;
  int initializeCalls = 0;
  int debuggerCalls = 0;
  std::vector<AdFormat> loads, shows;
  std::vector<std::pair<AdFormat, std::string>> pendingLoads;
  // A set keeps one entry per format and id, so loading the same pair twice still allows a single
  // show before IsReady turns false.
  std::set<std::pair<AdFormat, std::string>> ready;
  std::optional<Shown> showing;
  // Indexed by the numeric value of AdFormat, which therefore has to stay below 3.
  std::array<AdHandlers, 3> handlers;

 private:
  // The revenue is 0 here; only the payment event queued by Show carries an amount.
  static AdInfo Info(const Shown& s) { return AdInfo{s.id, s.format, "FakeNetwork", s.placement, 0}; }
  // A copy: a handler may replace the handlers while it runs.
  AdHandlers Handler(AdFormat format) const { return handlers[static_cast<size_t>(format)]; }
  void Post(std::function<void()> e) { posted.push_back(std::move(e)); }
  std::vector<std::function<void()>> posted;
};

// A review service whose two steps end as the test says, at once or when it completes them.
class FakeReviewSdk final : public IReviewSdk {
 public:
  std::shared_ptr<ReviewRequest> RequestReviewFlow() override {
    ++requests;
    auto r = std::make_shared<ReviewRequest>();
    // Completing before the return hands the caller a request that is already finished, so it must
    // cope with a result that precedes its own waiting.
    if (completeAtOnce) r->Complete(requestError, ReviewInfo{"info"});
    pending.push_back(r);
    return r;
  }
  std::shared_ptr<ReviewRequest> LaunchReviewFlow(const ReviewInfo&) override {
    ++launches;
    auto r = std::make_shared<ReviewRequest>();
    if (completeAtOnce) r->Complete(launchError);
    pending.push_back(r);
    return r;
  }

  bool completeAtOnce = true;
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  int requests = 0;
  int launches = 0;
  // Requests of both steps in call order, including those completed at once. Shared ownership
  // keeps a request alive for the test to complete even if the caller has dropped it.
  std::vector<std::shared_ptr<ReviewRequest>> pending;
};

}  // namespace engine::sdk::testing
