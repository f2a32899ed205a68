#pragma once
// Sizes its own rect to the layout size of its content (a text's preferred size, a layout
// group's total): the content of a scroll view grows with its list.

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

class ContentSizeFitter final : public Component, public ILayoutController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  std::string TypeName() const override { return "ContentSizeFitter"; }

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool ControlsSelf() const override { return true; }

  template <class V>
  void Reflect(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }

 private:
  void Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* r = EnsureRectTransform(gameObject());
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis) : LayoutUtility::GetPreferredSize(r, axis);
    r->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
  }
};

}  // namespace engine::ui
