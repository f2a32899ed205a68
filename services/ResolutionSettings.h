#pragma once
// The system service's resolution and quality tuning, set in the scene. `urpAssets` are the
// render-pipeline quality assets the service chooses from by the rendered long side (each
// differs in its shadow-map size; the service configures the chosen one's MSAA, cascades and
// shadow distance itself). The other values shape the decisions of the quality ladder
// (QualityLadder.h): the scores, the sharpness of the random choice and when it is made.

#include "engine/assets/AssetJson.h"
#include "engine/render/RenderPipelineAsset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Dovra::HyperCasual {

struct ResolutionSettings {
  std::vector<std::shared_ptr<engine::RenderPipelineAsset>> urpAssets;
  float defaultUrpDpi = 250;
  float resolutionPremium = 0.1f;
  float shadowDistanceCasceded = 256;
  float shadowDistanceNonCasceded = 64;
  int32_t minVmin = 480;
  bool shadowCascadeEnabled = false;
  float resolutionUpdateTimeThreshold = 8;
  float fpsResoRatioUpdate = 0.5f;
  float resoScorePower = 16;
  float resoScoreMsaaPower = 0.125f;
  float resoScoreCascadeFactor = 1.05f;

  float GetShadowDistance(bool cascaded) const { return cascaded ? shadowDistanceCasceded : shadowDistanceNonCasceded; }

  template <class V>
  void Reflect(V& v) {
    v("urpAssets", urpAssets);
    v("defaultUrpDpi", defaultUrpDpi);
    v("resolutionPremium", resolutionPremium);
    v("shadowDistanceCasceded", shadowDistanceCasceded);
    v("shadowDistanceNonCasceded", shadowDistanceNonCasceded);
    v("minVmin", minVmin);
    v("shadowCascadeEnabled", shadowCascadeEnabled);
    v("resolutionUpdateTimeThreshold", resolutionUpdateTimeThreshold);
    v("fpsResoRatioUpdate", fpsResoRatioUpdate);
    v("resoScorePower", resoScorePower);
    v("resoScoreMsaaPower", resoScoreMsaaPower);
    v("resoScoreCascadeFactor", resoScoreCascadeFactor);
  }
};

}  // namespace Dovra::HyperCasual
