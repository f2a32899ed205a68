/*
 * Smooths the frame time and prints it with the render settings. Update feeds each frame's
 * unscaled time into Sample, which keeps two exponential averages; AverageRate and SpikeRate turn
 * these into rates for Format. Sampling goes on while the text is hidden, so the averages are
 * current when Show enables it; only the formatting is skipped.
 */
#include "services/FpsView.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderPipelineAsset.h"
#include "services/SystemService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Dovra {

void FpsView::Show(HyperCasual::SystemService* service) {
  systemService = service;
  if (auto* t = text.Get()) t->SetEnabled(true);
  if (auto* b = background.Get()) b->SetEnabled(true);
}

void FpsView::Hide() {
  if (auto* t = text.Get()) t->SetEnabled(false);
  if (auto* b = background.Get()) b->SetEnabled(false);
}

bool FpsView::Visible() const { return text && text->enabled(); }

void FpsView::Sample(float dt) {
  // Within 0 to 1 a step cannot pass the new sample. At 0.05 an average of 0.020 s moves to 0.021
  // s after a frame of 0.040 s.
  const float k = std::clamp(interpolation, 0.0f, 1.0f);
  const float powered = std::pow(std::max(dt, 0.0f), spikePower);
  if (!sampled) {
    if (!(dt > 0)) return;  // nothing to start from yet
    frameTime = dt;
    frameTimePowered = powered;
    sampled = true;
    return;
  }
  frameTime += (dt - frameTime) * k;
  frameTimePowered += (powered - frameTimePowered) * k;
}

float FpsView::AverageRate() const { return frameTime > 0 ? 1.0f / frameTime : 0.0f; }

// Takes the root of the averaged powers, which gives a mean dominated by the longest frames. With
// power 8, equal shares of 0.01 s and 0.04 s frames give about 0.0367 s, or 27 a second, where the
// plain mean of 0.025 s gives 40. A power of 0 has no such root and reads 0.
float FpsView::SpikeRate() const {
  if (!(frameTimePowered > 0) || spikePower == 0) return 0;
  return 1.0f / std::pow(frameTimePowered, 1.0f / spikePower);
}

std::string FpsView::Format() const {
  // The size the 3D image is rendered at (the screen's when none is set).
  const engine::ScreenInfo screen = engine::Application::Screen();
  const int w = engine::QualitySettings::RenderWidth() > 0 ? engine::QualitySettings::RenderWidth() : screen.width;
  const int h = engine::QualitySettings::RenderHeight() > 0 ? engine::QualitySettings::RenderHeight() : screen.height;
  const float dpi = systemService ? systemService->ScreenDpi() : 0.0f;
  const float adTime = systemService ? systemService->InterstitialTimer() : 0.0f;
  const int msaa = systemService ? systemService->MsaaSamples() : 0;
  const bool cascaded = systemService && systemService->ShadowCascaded();
  return fmt::format("AVG: {:.1f}\nSPK: {:.1f}\n{}x{}({:.4g})\nadT: {:.1f}\naa{} cs{}", AverageRate(), SpikeRate(), w, h,
                     dpi, adTime, msaa, cascaded ? "1" : "0");
}

void FpsView::Update() {
  Sample(engine::Time::UnscaledDeltaTime());
  if (auto* t = text.Get(); t && t->enabled()) t->SetText(Format());
}

}  // namespace Dovra
