/*
 * Keeps the list of enabled raycasters, in the order they were enabled, and defines the order in
 * which hits from different raycasters are ranked.
 */
#include "engine/ui/BaseRaycaster.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<BaseRaycaster*>& Registry() {
  static std::vector<BaseRaycaster*> list;
  return list;
}
}  // namespace

void BaseRaycaster::OnEnable() { Registry().push_back(this); }
void BaseRaycaster::OnDisable() { std::erase(Registry(), this); }
const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Registry(); }

bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b) {
  // Priorities are compared only between two different, known raycasters; hits from the same one
  // go straight to the later keys.
  if (a.module != b.module && a.module && b.module) {
    int sa = a.module->sortOrderPriority(), sb = b.module->sortOrderPriority();
    if (sa != sb) return sa > sb;
    int ra = a.module->renderOrderPriority(), rb = b.module->renderOrderPriority();
    if (ra != rb) return ra > rb;
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Depth counts only within one raycaster: each canvas numbers its graphics from zero, so depths
  // of two canvases cannot be compared.
  if (a.depth != b.depth && a.module == b.module) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace engine::ui
