/*
 * Collects the canvas graphics under a pointer and appends them to the caller's list, topmost
 * first. Flag and mask tests run before the point is mapped into a graphic's rect, and
 * RaycastLocal has the last word. The canvas layout must be brought up to date first, as it
 * supplies the entries and the depths they are sorted by.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine::ui {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* c = canvas();
  return c ? c->sortingOrder : INT_MIN;
}
int GraphicRaycaster::renderOrderPriority() const { return sortOrderPriority(); }

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& out) {
  Canvas* c = canvas();
  if (!c || !c->IsActiveAndEnabled()) return;
  Vector2 p = eventData.position;
  Vector2 screen = c->ScreenSize();
  // Written as a negation so that NaN coordinates are refused too; x equal to the screen width is
  // already outside.
  if (!(p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y)) return;
  c->EnsureLayoutThisFrame();
  // These pointers refer into the canvas's entry list, so nothing may rebuild that list until the
  // results are written.
  std::vector<const Canvas::Entry*> hits;
  for (const Canvas::Entry& e : c->Entries()) {
    Graphic* g = e.graphic;
    if (!g->raycastTarget || !e.blocksRaycasts || !g->IsActiveAndEnabled()) continue;
    if (e.clipped && !e.clipRect.Contains(p)) continue;
    RectTransform* rt = g->rectTransform();
    Vector2 local;
    if (!rt->WorldToLocal(p, local)) continue;
    Rect r = rt->rect();
    if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
    if (!g->RaycastLocal(local)) continue;
    hits.push_back(&e);
  }
  std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->graphic->depth() > b->graphic->depth(); });
  for (const Canvas::Entry* e : hits) {
    RaycastResult r;
    r.gameObject = e->graphic->gameObject();
    r.module = this;
    r.distance = 0;
    r.index = static_cast<float>(out.size());
    r.depth = e->graphic->depth();
    r.sortingOrder = c->sortingOrder;
    r.screenPosition = p;
    r.worldPosition = Vector3(p, 0);
    r.worldNormal = Vector3(0, 0, -1);
    out.push_back(r);
  }
}

}  // namespace engine::ui
