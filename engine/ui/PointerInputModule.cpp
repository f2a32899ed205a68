/*
 * Keeps one event record per pointer id, refreshes it from touch or mouse input plus a raycast,
 * and sends hover and drag events from it. Fetching a record updates its position, delta and hit,
 * so that must come before ProcessMove and ProcessDrag, which rely on them. The raw pointers
 * handed out belong to pointerData_ and can dangle once their entry is erased.
 */
#include "engine/ui/PointerInputModule.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
  auto it = pointerData_.find(id);
  if (it != pointerData_.end()) {
    data = it->second.get();
    return false;
  }
  // False also means that nothing was found, so a caller that does not create must check data for
  // null.
  if (!create) {
    data = nullptr;
    return false;
  }
  auto fresh = std::make_shared<PointerEventData>(eventSystem());
  fresh->pointerId = id;
  data = fresh.get();
  pointerData_[id] = std::move(fresh);
  return true;
}

std::shared_ptr<PointerEventData> PointerInputModule::SharedPointerData(const PointerEventData* data) const {
  if (!data) return nullptr;
  auto it = pointerData_.find(data->pointerId);
  // The address is compared as well as the id, because an id can be removed and then reused by a
  // newer record.
  return it != pointerData_.end() && it->second.get() == data ? it->second : nullptr;
}

void PointerInputModule::RemovePointerData(PointerEventData* data) {
  if (data) pointerData_.erase(data->pointerId);
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
  PointerEventData* data = nullptr;
  bool created = GetPointerData(touch.fingerId, data, true);
  data->Reset();
  // A finger first seen in mid-gesture has no record yet, so it counts as pressed even without a
  // Began phase.
  pressed = created || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
  if (created) data->position = touch.position;
  // The delta needs the old position, so it is taken before the position is overwritten.
  data->delta = pressed ? Vector2(0.0f) : touch.position - data->position;
  data->position = touch.position;
  data->button = PointerEventData::InputButton::Left;
  if (touch.phase == TouchPhase::Canceled) {
    data->pointerCurrentRaycast.Clear();
  } else {
    eventSystem()->RaycastAll(*data, raycastResultCache_);
    data->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();
  }
  return data;
}

const PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData() {
  PointerInputSource& in = input();
  PointerEventData* left = nullptr;
  bool created = GetPointerData(kMouseLeftId, left, true);
  left->Reset();
  Vector2 pos = in.MousePosition();
  if (created) left->position = pos;
  left->delta = pos - left->position;
  left->position = pos;
  left->scrollDelta = in.MouseScrollDelta();
  left->button = PointerEventData::InputButton::Left;
  // One raycast serves all three buttons, which share a position; the loop below copies its
  // result.
  eventSystem()->RaycastAll(*left, raycastResultCache_);
  left->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
  raycastResultCache_.clear();

  const int ids[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
  // b is at once the index into ids, the input source's button number and the InputButton value,
  // so the three orders must agree.
  for (int b = 0; b < 3; ++b) {
    PointerEventData* d = left;
    if (b > 0) {
      GetPointerData(ids[b], d, true);
      d->Reset();
      d->position = left->position;
      d->delta = left->delta;
      d->scrollDelta = left->scrollDelta;
      d->pointerCurrentRaycast = left->pointerCurrentRaycast;
      d->pointerEnter = left->pointerEnter;
      d->button = static_cast<PointerEventData::InputButton>(b);
    }
    ButtonState& s = mouseState_.buttons[b];
    s.button = static_cast<PointerEventData::InputButton>(b);
    s.data = d;
    s.pressedThisFrame = in.GetMouseButtonDown(b);
    s.releasedThisFrame = in.GetMouseButtonUp(b);
  }
  return mouseState_;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

bool PointerInputModule::ShouldStartDrag(Vector2 press, Vector2 current, float threshold, bool useThreshold) {
  if (!useThreshold) return true;
  Vector2 d = press - current;
  // Comparing squares avoids a root. With threshold 10, a move of (6, 8) gives 100 >= 100 and
  // starts the drag.
  return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, eventSystem()->DragThreshold(),
                                        data.useDragThreshold)) {
    ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
    // A press that turned into a drag is no longer a tap.
    data.eligibleForClick = false;
  }
  if (data.dragging) {
    // When the drag goes to another object than the pressed one, such as a scroll view around a
    // button, the pressed one gets its pointer-up now and the click is ruled out.
    if (data.pointerPress() != data.pointerDrag.Get()) {
      ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress(), data, &IPointerUpHandler::OnPointerUp);
      data.eligibleForClick = false;
      data.SetPointerPress(nullptr);
      data.rawPointerPress = nullptr;
    }
    // The handlers called above may have destroyed the drag target, so the reference is tested
    // again.
    if (data.pointerDrag)
      ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
  }
}

void PointerInputModule::ClearSelection() {
  // The records hold the entered objects, so exits are sent before the map is cleared.
  for (auto& [id, data] : pointerData_) HandlePointerExitAndEnter(*data, nullptr);
  pointerData_.clear();
  if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &GetBaseEventData());
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  EventSystem* es = eventSystem();
  // Where no select handler is found, handler is null, which also clears an existing selection.
  // The new handler is not selected here.
  if (es && handler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &data);
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
  auto it = pointerData_.find(pointerId);
  return it != pointerData_.end() && it->second->pointerEnter;
}

}  // namespace engine::ui
