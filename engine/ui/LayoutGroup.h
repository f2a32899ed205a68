#pragma once
// The base of layout groups: places the active children (those not ignoring layout) inside this
// rect minus the padding, aligned by childAlignment, and reports the space they need as this
// element's own layout sizes. Children are anchored to the group's upper-left corner.

#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  template <class V>
  void Reflect(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  template <class V>
  void Reflect(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }

 protected:
  RectTransform* rect() const { return EnsureRectTransform(gameObject()); }
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Places a child at `pos` from the group's left (axis 0) or top (axis 1) edge.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};

 private:
  std::vector<RectTransform*> rectChildren_;
};

}  // namespace engine::ui
