#pragma once
// The install-attribution SDK behind the analytics queue: starts the SDK with this build's app
// token, receives the install's attribution record, forwards every queued event as a generic event
// with callback parameters, sends the token events of level start, level end, level loop and the
// engagement timer, and reports advertisement revenue and purchases.
//
// A scene component (on the CPI kit's template object) so that the SDK's callbacks, which it
// addresses to this object, arrive through the engine's own frame callback on the main thread;
// everything else is driven by explicit calls from its owner.

#include "engine/platform/sdk/AttributionSdk.h"
#include "engine/scene/Component.h"
#include "services/AdKeys.h"
#include "services/Analytics.h"
#include "services/AttributionInfo.h"

#include <memory>
#include <optional>
#include <string>

namespace Dovra::HyperCasual {

class AdjustWrapper : public engine::Component {
 public:
  using AttributionInfo = HyperCasual::AttributionInfo;

  static constexpr const char* kRevenueSource = "applovin_max_sdk";
  static constexpr const char* kRevenueCurrency = "USD";

  float engagementEventInterval = 30;

  template <class V>
  void Reflect(V& v) {
    v("engagementEventInterval", engagementEventInterval);
  }

  // The SDK to use instead of the one installed for the run (tests); before ManualStart.
  void SetSdk(std::shared_ptr<engine::sdk::IAttributionSdk> sdk) { sdk_ = std::move(sdk); }

  void ManualStart();
  // Engagement timer on the scaled frame time.
  void ManualUpdate();
  void ManualUpdate(float deltaTime);

  void SendEvent(const Analytics::Event& ev);
  // Token-only event; nothing for a missing token.
  void SendEvent(const AdKeys::Key& token);
  void SendUserProperty(const Analytics::UserProperty& data);
  void SendPurchaseEvent(double revenue, const std::string& currencyCode);
  void SendMaxRevenueEvent(double revenue, const std::string& networkName, const std::string& adUnitId,
                           const std::string& placement);
  void OnLevelStart();
  void OnLevelEnd(bool justLooped);
  void OnMaxSdkInitialized();
  void CheckNewAttStatus();
  void OnAttributionChanged(const engine::sdk::AttributionRecord& attribution);

  const std::optional<AttributionInfo>& Attribution() const { return attribution_; }
  float EngagementTime() const { return time_; }
  const AdKeys* Keys() const { return adKeys_.get(); }

  // The callback parameter text of a float: fixed-point with 18 decimals, whatever the locale.
  static std::string FloatText(double value);

  // Delivers the SDK's callbacks addressed to this object.
  void Update() override;

 private:
  engine::sdk::IAttributionSdk& Sdk();
  const AdKeys& KeysOrNone();
  engine::sdk::AttributionEvent GenerateGenericEvent(const std::string& eventName);
  static void AddParameter(engine::sdk::AttributionEvent& ev, const Analytics::Param& p);

  std::optional<AttributionInfo> attribution_;
  std::unique_ptr<AdKeys> adKeys_;
  std::shared_ptr<engine::sdk::IAttributionSdk> sdk_;
  float time_ = 0;
  bool intervalWarned_ = false;
};

}  // namespace Dovra::HyperCasual
