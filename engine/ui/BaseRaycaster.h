#pragma once
// Something the event system asks what lies under a pointer: the graphics of a canvas
// (GraphicRaycaster) or anything else (a full-screen receiver). Raycasters register while
// enabled. Results of all raycasters are sorted together: a higher sortOrderPriority or
// renderOrderPriority wins first, so canvases (which answer their sorting order) come before
// raycasters that leave both at the minimum; then sorting layer, sorting order, depth (higher
// first), distance (nearer first) and index.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

#include <climits>
#include <vector>

namespace engine::ui {

class BaseRaycaster : public Component {
 public:
  virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
  virtual int sortOrderPriority() const { return INT_MIN; }
  virtual int renderOrderPriority() const { return INT_MIN; }

  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<BaseRaycaster*>& All();
};

// The order described above; true if `a` comes first.
bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b);

}  // namespace engine::ui
