/*
 * Turns pointers inside the screen into hits on one receiver and stamps a record per pointer id
 * with the frame it was last seen. ManualLateUpdate drops records with an older stamp, so it has
 * to run after the frame's raycasts. The map owns the records and order_ points into it, so a
 * record must enter and leave both together.
 */
#include "input/FullScreenInputHandler.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Dovra {

using engine::Vector2;
using engine::Vector3;

Vector2 FullScreenInputHandler::NormalizePointer(Vector2 p) {
  engine::ScreenInfo s = engine::Application::Screen();
  int side = s.height < s.width ? s.height : s.width;
  // One divisor for both axes keeps a drag's length independent of its direction: on a 1080 x 1920
  // screen (540, 960) becomes (0.5, 0.889).
  float f = static_cast<float>(side);
  return {p.x / f, p.y / f};
}

void FullScreenInputHandler::Raycast(engine::ui::PointerEventData& e, std::vector<engine::ui::RaycastResult>& out) {
  engine::ScreenInfo s = engine::Application::Screen();
  Vector2 p = e.position;
  // Written so that a position that is not a number fails every test.
  if (!(p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(s.width) && p.y < static_cast<float>(s.height))) return;

  engine::ui::RaycastResult hit;
  hit.gameObject = receiver;
  hit.module = this;
  hit.distance = distanceFromCamera;
  hit.index = static_cast<float>(out.size());
  Vector3 camPos(0.0f), forward(0, 0, 1);
  if (engine::Transform* cam = attachedCamera.Get()) {
    camPos = cam->Position();
    forward = cam->Forward();
  }
  hit.worldPosition = camPos + forward * distanceFromCamera;
  hit.worldNormal = -forward;
  hit.screenPosition = p;
  hit.displayIndex = 0;
  out.push_back(hit);

  ScreenPosition = p;
  auto& slot = pointers_[e.pointerId];
  if (!slot) {
    slot = std::make_unique<Pointer>();
    slot->Id = e.pointerId;
    order_.push_back(slot.get());
  }
  slot->ScreenPosition = p;
  slot->FrameCount = static_cast<int32_t>(engine::Time::FrameCount());
}

const FullScreenInputHandler::Pointer* FullScreenInputHandler::GetPointer(int32_t id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : it->second.get();
}

void FullScreenInputHandler::ManualLateUpdate() {
  const auto frame = static_cast<int32_t>(engine::Time::FrameCount());
  // Ids are gathered first, as erasing from order_ while looping over it would invalidate the
  // loop.
  std::vector<int32_t> stale;
  for (Pointer* p : order_)
    if (p->FrameCount < frame) stale.push_back(p->Id);
  for (int32_t id : stale) {
    auto it = pointers_.find(id);
    // Must precede the map erase, which destroys the record this address belongs to.
    std::erase(order_, it->second.get());
    pointers_.erase(it);
  }
}

}  // namespace Dovra
