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
  for (auto& c : rect->gameObject()->Components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !c->enabled()) continue;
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
  for (auto& c : r->gameObject()->Components())
    if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && c->enabled() && e->ignoreLayout()) return true;
  return false;
}

}  // namespace LayoutUtility

namespace {

template <class F>
void PostOrder(Transform* t, const F& f) {
  if (!t->gameObject()->ActiveInHierarchy()) return;
  for (Transform* child : t->Children()) PostOrder(child, f);
  f(t->gameObject());
}

template <class F>
void PreOrder(Transform* t, const F& f) {
  if (!t->gameObject()->ActiveInHierarchy()) return;
  f(t->gameObject());
  for (Transform* child : t->Children()) PreOrder(child, f);
}

void Inputs(GameObject* go, bool horizontal) {
  for (auto& c : go->Components())
    if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && c->enabled()) {
      if (horizontal) e->CalculateLayoutInputHorizontal();
      else e->CalculateLayoutInputVertical();
    }
}

void Controllers(GameObject* go, bool horizontal) {
  for (int pass = 0; pass < 2; ++pass)
    for (auto& c : go->Components())
      if (auto* lc = dynamic_cast<ILayoutController*>(c.get()); lc && c->enabled() && lc->ControlsSelf() == (pass == 0)) {
        if (horizontal) lc->SetLayoutHorizontal();
        else lc->SetLayoutVertical();
      }
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root) return;
  Transform* t = root->transform();
  PostOrder(t, [](GameObject* go) { Inputs(go, true); });
  PreOrder(t, [](GameObject* go) { Controllers(go, true); });
  PostOrder(t, [](GameObject* go) { Inputs(go, false); });
  PreOrder(t, [](GameObject* go) { Controllers(go, false); });
}

}  // namespace engine::ui
