#pragma once
// What automatic layout asks of an element (its minimum, preferred and flexible sizes) and what
// a layout controller does (sets the sizes and positions of rects). Texts, images and layout
// groups answer the sizes themselves; a LayoutElement component overrides them. Values below
// zero mean "no opinion"; of several components with an opinion the highest layoutPriority wins.

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
  virtual bool ignoreLayout() const { return false; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers of their own rect (size fitters) run before those of their children on one object.
  virtual bool ControlsSelf() const { return false; }
};

class LayoutElement final : public Component, public ILayoutElement {
 public:
  std::string TypeName() const override { return "LayoutElement"; }
  bool ignore = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
  bool ignoreLayout() const override { return ignore; }

  template <class V>
  void Reflect(V& v) {
    v("ignoreLayout", ignore);
    v("minWidth", minWidthValue);
    v("minHeight", minHeightValue);
    v("preferredWidth", preferredWidthValue);
    v("preferredHeight", preferredHeightValue);
    v("flexibleWidth", flexibleWidthValue);
    v("flexibleHeight", flexibleHeightValue);
    v("layoutPriority", priority);
  }
};

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
// Never below the minimum size.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
bool IgnoresLayout(const RectTransform* rect);
}  // namespace LayoutUtility

}  // namespace engine::ui
