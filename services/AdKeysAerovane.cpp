/*
 * Fills one array of optional keys, first with compiled-in values and then with whatever the
 * settings text overrides. Both constructors run SetDefaults before Read, and Read changes only
 * the entries it finds valid, so a failure at any stage leaves usable values behind. The getters
 * index the array by the Index enumeration while Read indexes it by position in kNames, so the two
 * lists must keep the same order and length.
 */
#include "services/AdKeysAerovane.h"

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Dovra::HyperCasual {

namespace {

// In getter order, as the settings file names them.
constexpr std::array<const char*, 12> kNames = {
    "MaxSdkKey",
    "MaxInterstitialAdUnitId",
    "MaxRewardedAdUnitId",
    "MaxBannerAdUnitId",
    "AdjustAppToken",
    "AdjustEngagementEventToken",
    "AdjustGenericEventToken",
    "AdjustLevelEndEventToken",
    "AdjustLevelLoopEventToken",
    "AdjustLevelStartEventToken",
    "AdjustPurchaseEventToken",
    "AdjustSessionStartEventToken",
};

}  // namespace

AdKeysAerovane::AdKeysAerovane() {
  SetDefaults();
  auto asset = engine::Assets::TryLoad<engine::TextAsset>(kResourcePath);
  if (!asset) {
    engine::Log::Warning("{}: not found; the keys compiled into the build are used", kResourcePath);
    return;
  }
  Read(asset->Text(), kResourcePath);
}

AdKeysAerovane::AdKeysAerovane(std::string_view text, std::string_view source) {
  SetDefaults();
  Read(text, source);
}

void AdKeysAerovane::SetDefaults() {
  // The generic, purchase and session start tokens get no value below, so they stay "none" unless
  // the settings text supplies them.
  values_.fill(std::nullopt);
  values_[kAdjustAppToken] = "k3mq9wz5rt8h";
  values_[kAdjustEngagementEventToken] = "t2jgkx";
  values_[kAdjustLevelEndEventToken] = "w8hcqe";
  values_[kAdjustLevelLoopEventToken] = "r5bmzu";
  values_[kAdjustLevelStartEventToken] = "y3kd7a";
  values_[kMaxSdkKey] = "Qm2w8Ex_Rt5yUi3oPa9sDf4gHj6kLz1xCv7bNm0qWe2rTy5uIo8pAs3dFg6hJk9lZx4cVb1nMq7wEr0tYu2iOp";
  values_[kMaxInterstitialAdUnitId] = "a41b0c82e9d5f6a7";
  values_[kMaxRewardedAdUnitId] = "c9e2a7b3d1f04e68";
  values_[kMaxBannerAdUnitId] = "3b8e6c0a5d27f94c";
}

void AdKeysAerovane::Read(std::string_view text, std::string_view source) {
  std::string error;
  auto json = engine::json::Parse(text, &error);
  if (!json) {
    engine::Log::Error("{}: not valid JSON ({}); the keys compiled into the build are used", source, error);
    return;
  }
  // The lookups and the items() loop below expect named members, so an array or a bare value stops
  // here.
  if (!json->is_object()) {
    engine::Log::Error("{}: expected an object of keys; the keys compiled into the build are used", source);
    return;
  }
  for (size_t i = 0; i < kNames.size(); ++i) {
    auto it = json->find(kNames[i]);
    if (it == json->end()) continue;
    // With {"MaxBannerAdUnitId": null, "AdjustAppToken": 5}, entry 3 becomes "none", while entry 4
    // logs an error and keeps its default.
    if (it->is_null()) values_[i] = std::nullopt;
    else if (it->is_string()) values_[i] = it->get<std::string>();
    else
      engine::Log::Error("{}: \"{}\" must be a text or null; the compiled-in value is used", source, kNames[i]);
  }
  // A misspelt name shows up here as a warning, while the key it was meant for keeps its default.
  for (const auto& [key, value] : json->items())
    if (std::find(kNames.begin(), kNames.end(), key) == kNames.end())
      engine::Log::Warning("{}: unknown key \"{}\" is ignored", source, key);
}

}  // namespace Dovra::HyperCasual
