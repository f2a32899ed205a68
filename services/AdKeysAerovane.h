#pragma once
// This build's keys. They are read from the settings resource "Settings/AdKeys"
// (assets/Settings/AdKeys.json), one JSON text (or null for "none") per getter name, so a build can
// change them without touching code; every key the file leaves out keeps the value compiled in
// below. A missing file is a warning, a malformed file or a value that is not a text (or null) an
// error naming the file and the key; the compiled-in value is used then. Values are never logged.

#include "services/AdKeys.h"

#include <array>
#include <string_view>

namespace Dovra::HyperCasual {

class AdKeysAerovane final : public AdKeys {
 public:
  static constexpr const char* kResourcePath = "Settings/AdKeys";

  // Reads the settings resource.
  AdKeysAerovane();
  // Reads `text`; `source` names it in messages.
  AdKeysAerovane(std::string_view text, std::string_view source);

  Key MaxSdkKey() const override { return values_[kMaxSdkKey]; }
  Key MaxInterstitialAdUnitId() const override { return values_[kMaxInterstitialAdUnitId]; }
  Key MaxRewardedAdUnitId() const override { return values_[kMaxRewardedAdUnitId]; }
  Key MaxBannerAdUnitId() const override { return values_[kMaxBannerAdUnitId]; }
  Key AdjustAppToken() const override { return values_[kAdjustAppToken]; }
  Key AdjustEngagementEventToken() const override { return values_[kAdjustEngagementEventToken]; }
  Key AdjustGenericEventToken() const override { return values_[kAdjustGenericEventToken]; }
  Key AdjustLevelEndEventToken() const override { return values_[kAdjustLevelEndEventToken]; }
  Key AdjustLevelLoopEventToken() const override { return values_[kAdjustLevelLoopEventToken]; }
  Key AdjustLevelStartEventToken() const override { return values_[kAdjustLevelStartEventToken]; }
  Key AdjustPurchaseEventToken() const override { return values_[kAdjustPurchaseEventToken]; }
  Key AdjustSessionStartEventToken() const override { return values_[kAdjustSessionStartEventToken]; }

 private:
  enum Index {
    kMaxSdkKey,
    kMaxInterstitialAdUnitId,
    kMaxRewardedAdUnitId,
    kMaxBannerAdUnitId,
    kAdjustAppToken,
    kAdjustEngagementEventToken,
    kAdjustGenericEventToken,
    kAdjustLevelEndEventToken,
    kAdjustLevelLoopEventToken,
    kAdjustLevelStartEventToken,
    kAdjustPurchaseEventToken,
    kAdjustSessionStartEventToken,
    kCount
  };
  void SetDefaults();
  void Read(std::string_view text, std::string_view source);

  std::array<Key, kCount> values_;
};

}  // namespace Dovra::HyperCasual
