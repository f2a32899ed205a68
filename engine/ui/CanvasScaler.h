#pragma once
// How a canvas maps its layout units to screen pixels. With ScaleWithScreenSize the canvas lays
// out at a reference resolution (1080x1920 for a portrait phone) and scales by a blend, in
// log space, of the width ratio and the height ratio: matchWidthOrHeight 0 keeps the width
// exact, 1 the height, 0.5 splits the difference, so layouts hold on 9:16, 9:19.5 and 3:4 alike.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  std::string TypeName() const override { return "CanvasScaler"; }

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize only
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;

  float ComputeScale(Vector2 screenSize) const;

  template <class V>
  void Reflect(V& v) {
    v("uiScaleMode", uiScaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }
};

}  // namespace engine::ui
