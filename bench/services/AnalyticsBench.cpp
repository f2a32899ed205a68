// What an analytics event costs the frame: queueing and flushing one event through both wrappers,
// the desktop SDK's JSON-lines append, and the 99-character cut of a long text.

#include "engine/platform/sdk/DesktopAnalyticsSdk.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/AdjustWrapper.h"
#include "services/Analytics.h"
#include "services/FirebaseWrapper.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>
#include <stdlib.h>

namespace {

using namespace Dovra::HyperCasual;

// SDKs that only take the calls, so the figure is the game's own work.
class NullAnalyticsSdk final : public engine::sdk::IAnalyticsSdk {
 public:
  // Answers before returning, so a caller has its Available status without waiting on another
  // thread.
  void CheckAndFixDependenciesAsync(CheckCallback done) override { done(engine::sdk::DependencyStatus::Available); }
  void LogEvent(const std::string&) override {}
  // DoNotOptimize keeps the compiler from dropping the work of building the parameters, which
  // nothing else here reads.
  void LogEvent(const std::string&, const std::vector<engine::sdk::AnalyticsParameter>& p) override {
    benchmark::DoNotOptimize(p.data());
  }
  void SetUserProperty(const std::string&, const std::string&) override {}
};

// Reports itself started from the outset, whether or not Start was called, so a caller that checks
// first still goes on to send its event.
class NullAttributionSdk final : public engine::sdk::IAttributionSdk {
 public:
  void Start(const engine::sdk::AttributionConfig&) override {}
  bool Started() const override { return true; }
  void TrackEvent(const engine::sdk::AttributionEvent& e) override { benchmark::DoNotOptimize(e.callbackParameters.data()); }
  void TrackAdRevenue(const engine::sdk::AdRevenueRecord&) override {}
  std::string AdvertisingId() const override { return "0123456789abcdef0123456789abcdef"; }
  void CheckForNewAttStatus() override {}
  void DeliverCallbacks() override {}
};

// The wrapper is a component, so it needs a scene object to live on. The event's parameter list is
// built inside the loop, which makes its allocations part of the measured cost.
void BM_AnalyticsLevelEndEventThroughBothWrappers(benchmark::State& state) {
  engine::Scene scene;
  auto* adjust = scene.CreateObject("CpiKit")->AddComponent<AdjustWrapper>();
  adjust->SetSdk(std::make_shared<NullAttributionSdk>());
  Analytics analytics(adjust);
  analytics.SetFirebase(std::make_shared<FirebaseWrapper>(false, std::make_shared<NullAnalyticsSdk>()));
  for (auto _ : state) {
    analytics.AddEvent(Analytics::EventType::LevelEnd, {Analytics::Param("level_time", 42.5),
                                                        Analytics::Param("avg_frame_time", 0.0166),
                                                        Analytics::Param("total_play_time", 1234.5)});
  }
  scene.Clear();
}
BENCHMARK(BM_AnalyticsLevelEndEventThroughBothWrappers);

void BM_DesktopAnalyticsAppendJsonLine(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "jetflight-bench-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so from here on pattern holds the path of the
  // folder it created.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    // The SDK lives in an inner block so that it is destroyed before the folder it was given is
    // removed.
    engine::sdk::DesktopAnalyticsSdk sdk(pattern);
    // The promise blocks until the dependency check has called back, on whichever thread that
    // happens, so set-up is finished before timing starts.
    std::promise<void> done;
    sdk.CheckAndFixDependenciesAsync([&](engine::sdk::DependencyStatus) { done.set_value(); });
    done.get_future().wait();
    // Built once outside the loop, so the timing covers the LogEvent call and not the making of
    // its parameters.
    std::vector<engine::sdk::AnalyticsParameter> params = {
        engine::sdk::AnalyticsParameter::Integer("level_type", 0), engine::sdk::AnalyticsParameter::Integer("level_index", 12),
        engine::sdk::AnalyticsParameter::Integer("coin_id", 3), engine::sdk::AnalyticsParameter::Integer("total_coins", 250)};
    for (auto _ : state) sdk.LogEvent("dv_get_coin", params);
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_DesktopAnalyticsAppendJsonLine);

void BM_AnalyticsCutLongText(benchmark::State& state) {
  std::string text;
  // This character takes three bytes in UTF-8, so the text is 150 characters but 450 bytes. A cut
  // at 99 characters falls at byte 297, which makes the case differ from plain ASCII, where both
  // counts agree.
  for (int i = 0; i < 150; ++i) text += "あ";
  for (auto _ : state) benchmark::DoNotOptimize(Analytics::CutText(text));
}
BENCHMARK(BM_AnalyticsCutLongText);

}  // namespace
