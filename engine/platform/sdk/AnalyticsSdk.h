#pragma once
// The analytics and crash-report SDK as the game sees it: a dependency check at start that
// completes on another thread, events with typed parameters, user properties, and the SDK's
// predefined event and parameter names.
//
// Implementations: DesktopAnalyticsSdk (JSON lines in the data folder), testing::FakeAnalyticsSdk
// (scriptable, records calls). A phone build adds one that calls the vendor SDK.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sdk {

// The outcome of the dependency check, named as the vendor SDK names it.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// One event parameter. A parameter that holds no value is an empty place in a parameter array:
// the SDK skips it.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::monostate, std::string, double, int64_t> value;

  static AnalyticsParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
  static AnalyticsParameter Double(std::string name, double value) { return {std::move(name), value}; }
  static AnalyticsParameter Integer(std::string name, int64_t value) { return {std::move(name), value}; }
  bool Empty() const { return std::holds_alternative<std::monostate>(value); }
};

class IAnalyticsSdk {
 public:
  // The SDK's predefined names.
  static constexpr const char* kEventAppOpen = "app_open";
  static constexpr const char* kEventLevelStart = "level_start";
  static constexpr const char* kEventLevelEnd = "level_end";
  static constexpr const char* kParameterLevelName = "level_name";
  static constexpr const char* kParameterIndex = "index";

  using CheckCallback = std::function<void(DependencyStatus status)>;

  virtual ~IAnalyticsSdk() = default;

  // Starts the check and returns at once. `onComplete` runs exactly once, on a thread of the SDK's
  // own (never the caller's), so it must only touch state that is safe to write from there.
  virtual void CheckAndFixDependenciesAsync(CheckCallback onComplete) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace engine::sdk
