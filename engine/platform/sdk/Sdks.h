#pragma once
// The outside SDKs in use, chosen at start-up. A host (or a test) installs the implementations it
// wants; whatever is not installed when first asked for becomes the desktop implementation.
// Installing replaces the previous one for later callers; holders of the old one keep it alive.
// Safe from any thread.

#include "engine/platform/sdk/AdSdk.h"
#include "engine/platform/sdk/AnalyticsSdk.h"
#include "engine/platform/sdk/AttributionSdk.h"
#include "engine/platform/sdk/ReviewSdk.h"
#include "engine/platform/sdk/VibrationDevice.h"

#include <memory>

namespace engine::sdk {

class Sdks {
 public:
  static std::shared_ptr<IAnalyticsSdk> Analytics();
  static std::shared_ptr<IAttributionSdk> Attribution();
  static std::shared_ptr<IVibrationDevice> Vibration();
  static std::shared_ptr<IAdSdk> Ads();
  static std::shared_ptr<IReviewSdk> Review();

  static void SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk);
  static void SetAttribution(std::shared_ptr<IAttributionSdk> sdk);
  static void SetVibration(std::shared_ptr<IVibrationDevice> device);
  static void SetAds(std::shared_ptr<IAdSdk> sdk);
  static void SetReview(std::shared_ptr<IReviewSdk> sdk);

  // Forgets every installed SDK (tests).
  static void Reset();
};

}  // namespace engine::sdk
