#pragma once
// An advertisement service in a scene run at a fixed 0.02 s frame time (the clock of its timers and
// of the desktop SDK), with this build's kind of keys, an emergency button on a canvas, analytics
// that record what they are sent, and the internet reachable.

#include "engine/platform/Application.h"
#include "engine/ui/UiFactory.h"
#include "services/AdKeys.h"
#include "services/AdService.h"
#include "services/Analytics.h"
#include "services/IFirebaseWrapper.h"
#include "support/FakeSdks.h"
#include "support/SceneFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Dovra::HyperCasual::testing {

class TestAdKeys final : public AdKeys {
 public:
  Key MaxSdkKey() const override { return sdkKey; }
  Key MaxInterstitialAdUnitId() const override { return std::string("inter-0123456789"); }
  Key MaxRewardedAdUnitId() const override { return std::string("reward-012345678"); }
  Key MaxBannerAdUnitId() const override { return banner ? Key("banner-012345678") : std::nullopt; }
  Key sdkKey = std::string("test-sdk-key-0123456789");
  bool banner = false;
};

// Every event the queue flushes, with its parameters as text.
class EventRecorder final : public IFirebaseWrapper {
 public:
  bool Initializing() const override { return false; }
  bool Ready() const override { return true; }
  void SendEvent(const Analytics::Event& e) override {
    std::string line = e.CustomName() ? *e.CustomName() : "type" + std::to_string(static_cast<int>(e.Type()));
    for (const auto& p : e.Parameters()) {
      line += " " + p.CustomName().value_or("?") + "=";
      line += p.ValueType() == Analytics::ValueType::String ? p.StringValue() : std::to_string(p.FloatValue());
    }
    events.push_back(line);
  }
  void SendUserProperty(const Analytics::UserProperty&) override {}
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<std::string> events;
};

// Calls the service's per-frame update before the other components, as the system service does.
class AdDriver final : public engine::Component {
 public:
  AdService* ads = nullptr;
  int ExecutionOrder() const override { return -100; }
  void Update() override {
    if (ads) ads->ManualUpdate();
  }
};

class AdServiceFixture : public engine::testing::SceneFixture {
 protected:
  AdServiceFixture() {
    engine::Log::SetStderrEnabled(false);
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::ViaLocalArea);
    analytics.SetFirebase(recorder);
  }
  void TearDown() override {
    SceneFixture::TearDown();
    engine::Application::SetInternetReachabilityOverride(std::nullopt);
    engine::Log::SetStderrEnabled(true);
  }

  AdService* StartAds(std::shared_ptr<engine::sdk::IAdSdk> sdk) {
    auto* canvas = engine::ui::factory::CreateCanvas(scene, "Overlay");
    button = engine::ui::factory::CreateButton(scene, "EmergencyNextButton", canvas->transform(), {0.5f, 0.2f},
                                               {0, 0}, {520, 150}, "NEXT");
    ads = scene.CreateObject("AdService")->AddComponent<AdService>();
    ads->emergencyNextButton = button;
    ads->SetSdk(std::move(sdk));
    scene.CreateObject("Driver")->AddComponent<AdDriver>()->ads = ads;
    ads->StartRoutine(ads->CoStart(nullptr, &analytics, &keys));
    return ads;
  }
  // Runs a routine of the service to its end, or for at most `frames` frames; true when it ended.
  bool RunToEnd(engine::Routine routine, int frames = 2000) {
    auto handle = ads->StartRoutine(std::move(routine));
    for (int i = 0; i < frames && !handle.Done(); ++i) RunFrames(1);
    return handle.Done();
  }
  static int Seconds(float s) { return static_cast<int>(s / 0.02f + 0.5f); }

  TestAdKeys keys;
  std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
  Analytics analytics{nullptr};
  AdService* ads = nullptr;
  engine::ui::Button* button = nullptr;
  engine::LogCapture log;
};

}  // namespace Dovra::HyperCasual::testing
