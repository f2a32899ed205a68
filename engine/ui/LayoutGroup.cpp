/*
 * Collects the children that a layout group arranges and turns alignment and padding into
 * positions. The horizontal input pass must run first, since it rebuilds the list behind
 * rectChildren().
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"

namespace engine::ui {

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (Transform* t : transform()->Children()) {
    GameObject* go = t->gameObject();
    if (!go->ActiveInHierarchy()) continue;
    auto* r = RectTransform::Of(go);
    if (!r || LayoutUtility::IgnoresLayout(r)) continue;
    rectChildren_.push_back(r);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Needs TextAnchor numbered row by row, three to a row: value 5 is column 2, row 1, so 1.0
  // across and 0.5 down.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rect()->Size()[axis];
  float surplus = available - required;
  // Width 300, padding 10 on each side and centred content of 180 leave a surplus of 100, so the
  // start is 10 + 50 = 60. Oversized content makes the surplus negative.
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace engine::ui
