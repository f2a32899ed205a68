// The system service's resolution and quality control: which render resolution, pipeline asset,
// MSAA and cascades a quality state means, and the decisions that move along the ladder
// (QualityLadder.h holds their arithmetic).
//
// The "screen resolution" of a state is the size the 3D image is rendered at
// (QualitySettings::SetRenderResolution); the window keeps its size and the interface draws at
// full size over the stretched image.
//
// Decisions beyond the plain rules, each logged:
// - No pipeline asset to choose from: the current pipeline stays current (configured for the
//   state), rather than the start-up failing.
// - A screen without a physical dpi (0 or less) cannot be scaled: the render resolution and the
//   stored state are kept, and no decision is made.
// - A level without a counted frame has no average frame time: no decision.
// - A display without a refresh rate is valued against 60 Hz.

#include "services/SystemService.h"

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderPipelineAsset.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using engine::Log;

namespace Dovra::HyperCasual {
namespace {

// Pixels of a scaled side, rounded up; a hair above a whole number is float noise, not a pixel.
int32_t ScaledSide(double scale, int32_t side) {
  return static_cast<int32_t>(std::ceil(scale * side - 1e-3));
}

// The asset with the smallest shadow map strictly above `longSide` (the first on ties), else
// the one with the largest (the first on ties) and index -1; null when there is none.
std::shared_ptr<engine::RenderPipelineAsset> ChooseAsset(const ResolutionSettings& settings, double longSide,
                                                         int& index) {
  const auto& assets = settings.urpAssets;
  index = -1;
  int largest = -1;
  for (int i = 0; i < static_cast<int>(assets.size()); ++i) {
    if (!assets[i]) continue;
    const int res = assets[i]->mainLightShadowmapResolution;
    if (res > longSide && (index < 0 || res < assets[index]->mainLightShadowmapResolution)) index = i;
    if (largest < 0 || res > assets[largest]->mainLightShadowmapResolution) largest = i;
  }
  if (index >= 0) return assets[index];
  return largest >= 0 ? assets[largest] : nullptr;
}

}  // namespace

float SystemService::ApplyResolution(float dpi, int32_t msaa, bool cascade) {
  const int32_t W = physicalWidth, H = physicalHeight;
  if (!(physicalDpi > 0) || W <= 0 || H <= 0) {
    Log::Error("ApplyResolution: the screen reports {}x{} at {} dpi; the render resolution is kept", W, H,
               physicalDpi);
    return dpi;
  }
  const double diagonal = std::sqrt(static_cast<double>(W) * W + static_cast<double>(H) * H);
  double scale = (diagonal / physicalDpi * dpi) / diagonal;
  const int32_t shortSide = std::min(W, H), longSidePhysical = std::max(W, H);
  const int32_t minVmin = resolutionSettings.minVmin;
  if (scale * shortSide < minVmin) scale = static_cast<double>(minVmin) / shortSide;
  const double longSide = scale * longSidePhysical;
  scale = std::min(scale, 1.0);

  int index = -1;
  std::shared_ptr<engine::RenderPipelineAsset> asset = ChooseAsset(resolutionSettings, longSide, index);
  if (!asset) {
    Log::Error("解像度がありえない: {} (no render pipeline asset to choose from; the current one is kept)", longSide);
    asset = engine::QualitySettings::RenderPipeline();
  }
  if (msaa != 1 && msaa != 2 && msaa != 4) msaa = 1;
  asset->msaaSampleCount = msaa;
  asset->shadowCascadeCount = cascade ? 2 : 1;
  asset->shadowDistance =
      shadowDistanceOverride > 0 ? shadowDistanceOverride : resolutionSettings.GetShadowDistance(cascade);

  const int32_t width = RoundUp4(ScaledSide(scale, W));
  const int32_t height = RoundUp4(ScaledSide(scale, H));
  Log::Info(fmt::format("SetReso: {}x{} physicalDpi={} settingDpi={} {}x{} scale={} shadow={} msaa={} index={} cascadeS={}",
                        width, height, physicalDpi, dpi, W, H, static_cast<float>(scale),
                        asset->mainLightShadowmapResolution, msaa, index, cascade));

  engine::QualitySettings::SetRenderResolution(width, height);
  asset->renderScale = 1;
  engine::QualitySettings::SetRenderPipeline(asset);
  ApplyOpaqueTextureSetting();
  return static_cast<float>(physicalDpi * scale);
}

void SystemService::TryApplyResolution(float newDpi, int32_t newMsaa, bool newCascade, float fps) {
  if (newDpi == saveData.urpDpi && newMsaa == saveData.msaa && newCascade == saveData.shadowCascadeEnabled) return;
  const float oldDpi = saveData.urpDpi;
  const int32_t oldMsaa = saveData.msaa;
  const bool oldCascade = saveData.shadowCascadeEnabled;
  saveData.urpDpi = ApplyResolution(newDpi, newMsaa, newCascade);
  Log::Info(fmt::format("TryApplyResolution: fps={:.2f} dpi: {} -> {} aa: {} -> {} shadow: {} -> {}", fps, oldDpi,
                        saveData.urpDpi, oldMsaa, newMsaa, oldCascade, newCascade));
  saveData.msaa = newMsaa;
  saveData.shadowCascadeEnabled = newCascade;
  Save();
}

void SystemService::TryChangeResolution(float avgFrameTime, bool downOnly) {
  if (!(avgFrameTime > 0)) return;
  if (pinnedRung >= 0) return;  // a measurement run holds its rung
  if (!(physicalDpi > 0)) {
    Log::Error("TryChangeResolution: the screen reports {} dpi; the quality is kept", physicalDpi);
    return;
  }
  double refresh = engine::Application::Screen().RefreshRateHz();
  if (!(refresh > 0)) refresh = 60;
  const QualityState current{saveData.urpDpi, saveData.msaa, saveData.shadowCascadeEnabled};
  if (saveData.prevFps <= 0) saveData.prevFps = static_cast<float>(refresh);
  if (saveData.prevUrpDpi <= 0) saveData.prevUrpDpi = current.dpi;
  const QualityState previous{saveData.prevUrpDpi, saveData.prevMsaa, saveData.prevShadowCascadeEnabled};

  const float fps = 1000.0f / avgFrameTime;
  const QualityLadder ladder = Ladder();
  const QualityLadder::Decision d = ladder.Decide(current, previous, saveData.prevFps, saveData.dFpsPerReso, fps,
                                                  static_cast<float>(refresh), downOnly);
  saveData.dFpsPerReso = d.dFpsPerReso;
  const double r = engine::Random::Value();
  const QualityLadder::Choice choice = d.Choose(r);
  Log::Info(fmt::format("TryChangeResolution: fps={:.2f} downOnly={} weights down={:.4g} keep={:.4g} up={:.4g} r={:.3f} -> {}",
                        fps, d.downOnly, d.weightDown, d.weightKeep, d.weightUp, r, ChoiceName(choice)));

  saveData.prevFps = fps;
  saveData.prevUrpDpi = current.dpi;
  saveData.prevMsaa = current.msaa;
  saveData.prevShadowCascadeEnabled = current.cascade;
  const QualityState& chosen = d.StateOf(choice);
  TryApplyResolution(chosen.dpi, chosen.msaa, chosen.cascade, fps);
}

void SystemService::UpResolution(float& dpi, int32_t& msaa, bool& cascade) const {
  const QualityState s = Ladder().Up({dpi, msaa, cascade});
  dpi = s.dpi, msaa = s.msaa, cascade = s.cascade;
}

void SystemService::DownResolution(float& dpi, int32_t& msaa, bool& cascade) const {
  const QualityState s = Ladder().Down({dpi, msaa, cascade});
  dpi = s.dpi, msaa = s.msaa, cascade = s.cascade;
}

float SystemService::CalcDpiScore(float dpi, int32_t msaa, bool cascaded) const {
  return Ladder().CalcDpiScore({dpi, msaa, cascaded});
}

float SystemService::CalcResoScore(float fps, float dpi, int32_t msaa, bool cascaded, float maxFps) const {
  return Ladder().CalcResoScore(fps, {dpi, msaa, cascaded}, maxFps);
}

void SystemService::ApplyOpaqueTextureSetting() {
  engine::QualitySettings::RenderPipeline()->supportsCameraOpaqueTexture = opaqueTextureEnabled;
}

void SystemService::SetShadowDistanceOverride(float value) {
  shadowDistanceOverride = value;
  UpdateShadowDistance();
}

void SystemService::UpdateShadowDistance() {
  auto asset = engine::QualitySettings::RenderPipeline();
  asset->shadowDistance = shadowDistanceOverride > 0 ? shadowDistanceOverride
                                                     : resolutionSettings.GetShadowDistance(saveData.shadowCascadeEnabled);
  engine::QualitySettings::SetRenderPipeline(asset);
}

float SystemService::AverageFrameTimeMs() const {
  return levelFrames > 0 ? levelTime * 1000.0f / static_cast<float>(levelFrames) : 0.0f;
}

// Start-up: the stored state (or, in a measurement run, the pinned rung) is applied, and a dpi
// the screen cannot give (below minVmin, above the physical dpi) is replaced by the one applied.
void SystemService::ApplyStoredQuality() {
  if (pinnedRung >= 0) {
    const QualityState pinned = Ladder().Rung(pinnedRung);
    Log::Info("SystemService: quality pinned at rung {} (dpi {}, msaa {}, cascades {}); no decisions this run",
              pinnedRung, pinned.dpi, pinned.msaa, pinned.cascade);
    saveData.urpDpi = pinned.dpi;
    saveData.msaa = pinned.msaa;
    saveData.shadowCascadeEnabled = pinned.cascade;
  }
  const float dpi = ApplyResolution(saveData.urpDpi, saveData.msaa, saveData.shadowCascadeEnabled);
  if (dpi != saveData.urpDpi) {
    saveData.urpDpi = dpi;
    Save();
  }
}

}  // namespace Dovra::HyperCasual
