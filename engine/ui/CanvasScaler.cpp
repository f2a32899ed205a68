/*
 * Computes pixels per layout unit from the screen size, falling back to 1 when a size or factor it
 * needs is not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ComputeScale(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Width ratio 2, height ratio 1 and t 0.5 give 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * t);
}

}  // namespace engine::ui
