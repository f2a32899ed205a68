#pragma once
// Scriptable stand-ins for the outside SDKs, for tests: they record every call, and the test
// decides when and how the asynchronous parts complete.

#include "engine/platform/sdk/AnalyticsSdk.h"
#include "engine/platform/sdk/AttributionSdk.h"
#include "engine/platform/sdk/VibrationDevice.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine::sdk::testing {

class FakeAnalyticsSdk final : public IAnalyticsSdk {
 public:
  struct LoggedEvent {
    std::string name;
    bool withParameters = false;
    std::vector<AnalyticsParameter> parameters;
  };

  void CheckAndFixDependenciesAsync(CheckCallback onComplete) override {
    ++checksStarted;
    pending_ = std::move(onComplete);
  }
  // Runs the pending check's completion on another thread, as the vendor SDK does, and waits for it.
  void CompleteCheck(DependencyStatus status) {
    CheckCallback callback = std::move(pending_);
    pending_ = nullptr;
    std::thread worker([&] {
      completionThread = std::this_thread::get_id();
      if (callback) callback(status);
    });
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

}  // namespace engine::sdk::testing
