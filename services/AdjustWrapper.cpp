/*
 * Translates game events into calls on the attribution SDK along two paths. Level, session and
 * engagement events each have a token of their own and carry nothing else, while queued analytics
 * events share one generic token and carry their name and parameters as callback parameters.
 * ManualStart loads the keys that the tokens come from, so it has to run before events are sent.
 * Attribution data comes back the other way: Update lets the SDK deliver its callbacks, and
 * OnAttributionChanged stores the result.
 */
#include "services/AdjustWrapper.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

namespace Dovra::HyperCasual {

using engine::sdk::AttributionEvent;

// Resolved on first use and then kept, so an SDK given through SetSdk beforehand takes precedence
// over the installed one.
engine::sdk::IAttributionSdk& AdjustWrapper::Sdk() {
  if (!sdk_) sdk_ = engine::sdk::Sdks::Attribution();
  return *sdk_;
}

// Before ManualStart this yields a default-constructed key set, which spares callers a null check.
// It is static because a reference to it is returned.
const AdKeys& AdjustWrapper::KeysOrNone() {
  static const AdKeys none;
  return adKeys_ ? *adKeys_ : none;
}

void AdjustWrapper::ManualStart() {
  // The key set doubles as the "started" flag, so a second call neither restarts the SDK nor
  // repeats the session event.
  if (adKeys_) {
    engine::Log::Warning("AdjustWrapper.ManualStart: already started");
    return;
  }
  adKeys_ = AdKeys::Instantiate();
  engine::sdk::AttributionConfig config;
  config.appToken = KeyText(adKeys_->AdjustAppToken());
  config.environment = engine::sdk::AttributionEnvironment::Production;
  config.needsCost = true;
  config.receiverName = gameObject() ? gameObject()->Name() : std::string();
  // A weak reference: the SDK outlives scene objects.
  config.attributionChanged = [self = engine::Ref<AdjustWrapper>(this)](const engine::sdk::AttributionRecord& r) {
    if (self) self->OnAttributionChanged(r);
  };
  Sdk().Start(config);
  // Comes after Start, so the SDK has its configuration before the first event.
  SendEvent(adKeys_->AdjustSessionStartEventToken());
}

void AdjustWrapper::Update() {
  // Tests sdk_ instead of calling Sdk(), so a frame alone does not resolve the SDK.
  if (sdk_) sdk_->DeliverCallbacks();
}

void AdjustWrapper::ManualUpdate() { ManualUpdate(engine::Time::DeltaTime()); }

void AdjustWrapper::ManualUpdate(float deltaTime) {
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(engagementEventInterval > 0)) {
    // A zero interval would send the engagement event every frame.
    if (!intervalWarned_) engine::Log::Warning("AdjustWrapper: engagementEventInterval {} is not positive; no engagement events", engagementEventInterval);
    intervalWarned_ = true;
    return;
  }
  time_ += deltaTime;
  if (time_ >= engagementEventInterval) {
    SendEvent(KeysOrNone().AdjustEngagementEventToken());
    // Subtracting keeps the overshoot, so the average rate holds: with an interval of 30, a time
    // of 30.5 leaves 0.5. At most one event goes out per call; after a step to 70, 40 remains and
    // the next call sends again.
    time_ -= engagementEventInterval;
  }
}

void AdjustWrapper::SendEvent(const AdKeys::Key& token) {
  if (!token || token->empty()) return;
  AttributionEvent ev;
  ev.token = *token;
  Sdk().TrackEvent(ev);
}

void AdjustWrapper::OnLevelStart() { SendEvent(KeysOrNone().AdjustLevelStartEventToken()); }

void AdjustWrapper::OnLevelEnd(bool justLooped) {
  SendEvent(KeysOrNone().AdjustLevelEndEventToken());
  if (justLooped) SendEvent(KeysOrNone().AdjustLevelLoopEventToken());
}

// The real event name travels as "event_name", since the token is the same for every generic
// event. Callers append their own parameters after these two.
AttributionEvent AdjustWrapper::GenerateGenericEvent(const std::string& eventName) {
  AttributionEvent ev;
  ev.token = KeyText(KeysOrNone().AdjustGenericEventToken());
  ev.callbackParameters.emplace_back("event_name", eventName);
  ev.callbackParameters.emplace_back("adid", Sdk().AdvertisingId());
  return ev;
}

// Fixed notation never switches to an exponent; 0.5 becomes "0.500000000000000000".
std::string AdjustWrapper::FloatText(double value) { return fmt::format("{:.18f}", value); }

void AdjustWrapper::AddParameter(AttributionEvent& ev, const Analytics::Param& p) {
  std::string key;
  switch (p.Type()) {
    case Analytics::ParamType::LevelName: key = "level_name"; break;
    case Analytics::ParamType::Index: key = "index"; break;
    case Analytics::ParamType::Custom:
      if (p.CustomName()) key = *p.CustomName();
      break;
  }
  // An empty key marks a parameter that cannot be named, and it is dropped while the rest of the
  // event still goes out.
  if (key.empty()) return;
  std::string value;
  switch (p.ValueType()) {
    case Analytics::ValueType::String: value = p.StringValue(); break;
    case Analytics::ValueType::Float: value = FloatText(p.FloatValue()); break;
    case Analytics::ValueType::Int: value = std::to_string(p.IntValue()); break;
  }
  ev.callbackParameters.emplace_back(std::move(key), std::move(value));
}

// For example, LevelEnd with level_index 3 is sent with event_name "level_end", the adid and
// level_index "3". Unlike a parameter, an event with an empty custom name is still sent.
void AdjustWrapper::SendEvent(const Analytics::Event& ev) {
  std::string name;
  switch (ev.Type()) {
    case Analytics::EventType::AppOpen: name = "app_open"; break;
    case Analytics::EventType::LevelStart: name = "level_start"; break;
    case Analytics::EventType::LevelEnd: name = "level_end"; break;
    case Analytics::EventType::Custom:
      if (ev.CustomName()) name = *ev.CustomName();
      break;
  }
  AttributionEvent generic = GenerateGenericEvent(name);
  for (const auto& p : ev.Parameters()) AddParameter(generic, p);
  Sdk().TrackEvent(generic);
}

void AdjustWrapper::SendUserProperty(const Analytics::UserProperty& data) {
  AttributionEvent generic = GenerateGenericEvent("user_properties");
  for (const auto& pair : data.Pairs) generic.callbackParameters.push_back(pair);
  Sdk().TrackEvent(generic);
}

// Revenue is set on the event itself here. The queued "dv_purchase" event carries the price as a
// plain callback parameter, so one purchase fills the revenue field once.
void AdjustWrapper::SendPurchaseEvent(double revenue, const std::string& currencyCode) {
  AttributionEvent ev;
  ev.token = KeyText(KeysOrNone().AdjustPurchaseEventToken());
  ev.revenue = revenue;
  ev.currency = currencyCode;
  Sdk().TrackEvent(ev);
}

void AdjustWrapper::SendMaxRevenueEvent(double revenue, const std::string& networkName, const std::string& adUnitId,
                                        const std::string& placement) {
  engine::sdk::AdRevenueRecord record;
  record.source = kRevenueSource;
  record.revenue = revenue;
  // The currency is fixed, so callers must pass revenue already in US dollars.
  record.currency = kRevenueCurrency;
  record.network = networkName;
  record.adUnit = adUnitId;
  record.placement = placement;
  Sdk().TrackAdRevenue(record);
}

void AdjustWrapper::OnMaxSdkInitialized() { Sdk().CheckForNewAttStatus(); }

void AdjustWrapper::CheckNewAttStatus() {
  Sdk().CheckForNewAttStatus();
  engine::Log::Info("Adjust.checkForNewAttStatus() called.");
}

void AdjustWrapper::OnAttributionChanged(const engine::sdk::AttributionRecord& attribution) {
  // Replaces the previous record as a whole; Attribution() stays empty until the first callback.
  attribution_ = AttributionInfo::FromRecord(attribution);
  engine::Log::Info(attribution_->ToString());
}

}  // namespace Dovra::HyperCasual
