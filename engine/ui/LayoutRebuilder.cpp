#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <limits>

namespace engine::ui {

namespace LayoutUtility {

namespace {
float Property(const RectTransform* rect, float (ILayoutElement::*get)() const, float fallback) {
  if (!rect) return fallback;
  float value = fallback;
  int best = std::numeric_limits<int>::min();
  for (const auto& part : rect->Parts().elements) {
    if (!part.enabled()) continue;
    ILayoutElement* e = part.part;
    float v = (e->*get)();
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > best) {
      best = p;
      value = v;
    } else if (p == best && v > value) {
      value = v;
    }
  }
  return value;
}
}  // namespace

float GetMinSize(const RectTransform* r, int axis) {
  return Property(r, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}
float GetPreferredSize(const RectTransform* r, int axis) {
  float pref = Property(r, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
  return std::max(GetMinSize(r, axis), pref);
}
float GetFlexibleSize(const RectTransform* r, int axis) {
  return Property(r, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}
bool IgnoresLayout(const RectTransform* r) {
  for (const auto& part : r->Parts().elements)
    if (part.enabled() && part.part->ignoreLayout()) return true;
  return false;
}

}  // namespace LayoutUtility

namespace {

// One walk gathers what the passes need: every controller in hierarchy order, and the layout
// elements that a controller reads (on a controller's own object and on its children) in
// children-first order. Elements nobody reads are not asked.
struct Plan {
  std::vector<ILayoutController*> controllers;  // self-controllers of an object before the others
  std::vector<ILayoutElement*> elements;
};

void Gather(Transform* t, bool parentControls, Plan& plan) {
  GameObject* go = t->gameObject();
  if (!go->ActiveInHierarchy()) return;
  RectTransform* rt = RectTransform::Of(go);
  if (!rt) return;  // layout stops at objects outside the rect tree
  const UiParts& parts = rt->Parts();
  bool controls = false;
  for (const auto& c : parts.controllers)
    if (c.enabled()) {
      plan.controllers.push_back(c.part);
      controls = true;
    }
  for (Transform* child : t->Children()) Gather(child, controls, plan);
  if (controls || parentControls)
    for (const auto& e : parts.elements)
      if (e.enabled()) plan.elements.push_back(e.part);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root) return;
  thread_local Plan plan;
  plan.controllers.clear();
  plan.elements.clear();
  Gather(root->transform(), false, plan);
  if (plan.controllers.empty()) return;
  for (ILayoutElement* e : plan.elements) e->CalculateLayoutInputHorizontal();
  for (ILayoutController* c : plan.controllers) c->SetLayoutHorizontal();
  for (ILayoutElement* e : plan.elements) e->CalculateLayoutInputVertical();
  for (ILayoutController* c : plan.controllers) c->SetLayoutVertical();
}

}  // namespace engine::ui
