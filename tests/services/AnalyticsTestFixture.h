#pragma once
// A scene with in-memory settings, fake SDKs installed for the run, this build's key class
// registered and the game's resource root, for the analytics module's tests.

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "support/FakeSdks.h"
#include "engine/scene/ComponentRegistry.h"
#include "services/AdjustWrapper.h"
#include "services/AnalyticsTypes.h"
#include "services/IFirebaseWrapper.h"
#include "support/SceneFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Dovra::HyperCasual::testing {

// An analytics-SDK wrapper whose state the test sets; it records what it is sent.
class RecordingFirebase final : public IFirebaseWrapper {
 public:
  bool Initializing() const override { return initializing; }
  bool Ready() const override { return ready; }
  void SendEvent(const Analytics::Event& data) override { events.push_back(Name(data)); }
  void SendUserProperty(const Analytics::UserProperty& data) override {
    ++userPropertySends;
    lastUserProperty = data;
  }
  static std::string Name(const Analytics::Event& e) {
    // A typed event has no custom name, so its enum number stands in, as in "type1" for
    // LevelStart.
    return e.CustomName() ? *e.CustomName() : "type" + std::to_string(static_cast<int>(e.Type()));
  }

  bool initializing = false;
  bool ready = true;
  std::vector<std::string> events;
  int userPropertySends = 0;
  Analytics::UserProperty lastUserProperty;
};

class AnalyticsFixture : public engine::testing::SceneFixture {
 protected:
  AnalyticsFixture() {
    settings = engine::Settings::OpenInMemory();
    // SetCurrent gets a plain pointer while the fixture keeps ownership, so TearDown has to clear
    // it before the settings object is freed.
    engine::Settings::SetCurrent(settings.get());
    engine::sdk::Sdks::SetAnalytics(analyticsSdk);
    engine::sdk::Sdks::SetAttribution(attributionSdk);
    engine::sdk::Sdks::SetVibration(vibration);
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    AdKeys::ClearRegistered();
    RegisterAnalyticsTypes(engine::ComponentRegistry::Instance());
  }
  void TearDown() override {
    // The base teardown runs first, while settings and SDKs are still installed, so that code it
    // triggers can still reach them.
    SceneFixture::TearDown();
    engine::Assets::Reset();
    AdKeys::ClearRegistered();
    engine::sdk::Sdks::Reset();
    engine::Settings::SetCurrent(nullptr);
  }

  AdjustWrapper* MakeAdjust(bool start = true) {
    // The start test expects this object name as the receiver name in the SDK configuration.
    auto* adjust = scene.CreateObject("CpiKit")->AddComponent<AdjustWrapper>();
    if (start) adjust->ManualStart();
    return adjust;
  }
  // Names the attribution SDK received as generic events ("event_name"), in order.
  std::vector<std::string> GenericNames() const {
    // Token events have no "event_name" entry and so drop out of the result.
    std::vector<std::string> out;
    for (const auto& e : attributionSdk->events)
      for (const auto& [k, v] : e.callbackParameters)
        if (k == "event_name") out.push_back(v);
    return out;
  }
  static std::string Callback(const engine::sdk::AttributionEvent& e, const std::string& key) {
    for (const auto& [k, v] : e.callbackParameters)
      if (k == key) return v;
    // A visible marker keeps an absent key apart from one that was sent with an empty value.
    return "<missing>";
  }

  std::unique_ptr<engine::Settings> settings;
  std::shared_ptr<engine::sdk::testing::FakeAnalyticsSdk> analyticsSdk =
      std::make_shared<engine::sdk::testing::FakeAnalyticsSdk>();
  std::shared_ptr<engine::sdk::testing::FakeAttributionSdk> attributionSdk =
      std::make_shared<engine::sdk::testing::FakeAttributionSdk>();
  std::shared_ptr<engine::sdk::testing::FakeVibrationDevice> vibration =
      std::make_shared<engine::sdk::testing::FakeVibrationDevice>();
};

}  // namespace Dovra::HyperCasual::testing
