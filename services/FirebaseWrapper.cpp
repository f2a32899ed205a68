/*
 * Starts the analytics SDK and translates the queue's events, parameters and user properties into
 * its calls. The constructor launches the dependency check, whose completion sets the flags that
 * Initializing and Ready report. The two send methods test only whether sdk_ is set, not the
 * flags, so holding data back until Ready is the caller's part. A dummy has no sdk_, and sends on
 * it do nothing.
 */
#include "services/FirebaseWrapper.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/sdk/Sdks.h"

namespace Dovra::HyperCasual {

using engine::sdk::AnalyticsParameter;
using engine::sdk::DependencyStatus;
using engine::sdk::IAnalyticsSdk;

FirebaseWrapper::FirebaseWrapper(bool isDummy, std::shared_ptr<IAnalyticsSdk> sdk) {
  if (isDummy) return;
  sdk_ = sdk ? std::move(sdk) : engine::sdk::Sdks::Analytics();
  // Set before the check starts: the completion may run at once on another thread, and storing
  // true after it had stored false would leave the wrapper initializing for good.
  flags_->initializing = true;
  sdk_->CheckAndFixDependenciesAsync([flags = flags_](DependencyStatus status) {
    auto name = engine::sdk::DependencyStatusName(status);
    engine::Log::Info("FirebaseApp.CheckAndFixDependenciesAsync End: time={} Status={}",
                      engine::Time::RealtimeSinceStartup(), name);
    // Ready before Initializing: the main thread must never see "done" without the result.
    if (status == DependencyStatus::Available) flags->ready = true;
    else engine::Log::Error("Firebase Dependencies error: {}", name);
    flags->initializing = false;
  });
}

void FirebaseWrapper::SendEvent(const Analytics::Event& data) {
  if (!sdk_) return;
  const char* name = nullptr;
  switch (data.Type()) {
    case Analytics::EventType::AppOpen: name = IAnalyticsSdk::kEventAppOpen; break;
    case Analytics::EventType::LevelStart: name = IAnalyticsSdk::kEventLevelStart; break;
    case Analytics::EventType::LevelEnd: name = IAnalyticsSdk::kEventLevelEnd; break;
    case Analytics::EventType::Custom:
      // A custom event whose name is missing or empty leaves `name` null and is dropped below.
      if (data.CustomName() && !data.CustomName()->empty()) name = data.CustomName()->c_str();
      break;
  }
  if (!name) return;
  if (data.Parameters().empty()) {
    sdk_->LogEvent(name);
    return;
  }
  std::vector<AnalyticsParameter> parameters;
  parameters.reserve(data.Parameters().size());
  for (const auto& p : data.Parameters()) parameters.push_back(CreateFirebaseParameter(p));
  sdk_->LogEvent(name, parameters);
}

AnalyticsParameter FirebaseWrapper::CreateFirebaseParameter(const Analytics::Param& src) {
  std::string name;
  switch (src.Type()) {
    case Analytics::ParamType::Custom:
      if (src.CustomName()) name = *src.CustomName();
      break;
    case Analytics::ParamType::Index: name = IAnalyticsSdk::kParameterIndex; break;
    case Analytics::ParamType::LevelName: name = IAnalyticsSdk::kParameterLevelName; break;
  }
  // Tested after the switch, so a missing custom name and an empty one end the same way.
  if (name.empty()) return {};
  switch (src.ValueType()) {
    case Analytics::ValueType::String: return AnalyticsParameter::Text(std::move(name), src.StringValue());
    case Analytics::ValueType::Float: return AnalyticsParameter::Double(std::move(name), src.FloatValue());
    case Analytics::ValueType::Int: return AnalyticsParameter::Integer(std::move(name), src.IntValue());
  }
  return {};
}

void FirebaseWrapper::SendUserProperty(const Analytics::UserProperty& data) {
  if (!sdk_) return;
  for (const auto& [key, value] : data.Pairs) sdk_->SetUserProperty(key, value);
}

}  // namespace Dovra::HyperCasual
