#pragma once
// The install-attribution SDK as the game sees it: start with an app token, events by token with
// revenue and callback parameters, advertisement revenue records, the attribution callback, the
// device's advertising id as the SDK knows it, and the tracking-authorization check.
//
// Callbacks (the attribution record) reach the game on the main thread only, from
// DeliverCallbacks(), which the receiving scene object calls once per frame: the vendor SDKs deliver
// them as a message to a named scene object in the engine's update, and this keeps that shape.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdk {

enum class AttributionEnvironment { Sandbox, Production };

// The attribution of this install as the SDK reports it. Absent texts are empty.
struct AttributionRecord {
  std::string adid;
  std::string network;
  std::string adgroup;
  std::string campaign;
  std::string creative;
  std::string clickLabel;
  std::string trackerName;
  std::string trackerToken;
  std::string costType;
  std::optional<double> costAmount;
  std::string costCurrency;
  std::string fbInstallReferrer;
};

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Production;
  bool needsCost = false;
  // The scene object the callbacks are addressed to (for the SDK's records and messages).
  std::string receiverName;
  std::function<void(const AttributionRecord&)> attributionChanged;
};

struct AttributionEvent {
  // Empty when the build has no token for it; the event is still handed over.
  std::string token;
  std::optional<double> revenue;
  std::string currency;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

struct AdRevenueRecord {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string adUnit;
  std::string placement;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;

  // A second start is ignored (with a warning).
  virtual void Start(const AttributionConfig& config) = 0;
  virtual bool Started() const = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
  // Empty until the SDK knows one.
  virtual std::string AdvertisingId() const = 0;
  virtual void CheckForNewAttStatus() = 0;
  // Main thread, once per frame: hands due callbacks to their receivers.
  virtual void DeliverCallbacks() = 0;
};

}  // namespace engine::sdk
