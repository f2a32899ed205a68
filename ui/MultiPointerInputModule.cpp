/*
 * Turns touch and mouse input into UI pointer events, with a record per pointer, so several
 * fingers can press and drag at once. UpdateModule samples the mouse position; Process then serves
 * the touches and turns to the mouse when there are none. Both paths meet in Press and Release,
 * which raise the down, up, click, drop and end-of-drag events and keep the press state in the
 * record. inputPointerEvent holds the pointer last pressed or released, so that losing focus can
 * end its drag.
 */
#include "ui/MultiPointerInputModule.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

#include <limits>

namespace Dovra::HyperCasual {

using namespace engine::ui;
using engine::GameObject;
namespace Exec = engine::ui::ExecuteEvents;

bool MultiPointerInputModule::ShouldIgnoreEventsOnNoFocus() const { return engine::Application::IsDesktopPlatform(); }

// Away from desktop platforms this is true whatever the event system reports; on desktop it needs
// an event system that has focus.
bool MultiPointerInputModule::Focused() const {
  EventSystem* es = eventSystem();
  return (es && es->isFocused()) || !ShouldIgnoreEventsOnNoFocus();
}

bool MultiPointerInputModule::IsModuleSupported() const { return input().MousePresent() || input().TouchSupported(); }

bool MultiPointerInputModule::ShouldActivateModule() const {
  if (!PointerInputModule::ShouldActivateModule()) return false;
  engine::Vector2 moved = mousePosition - lastMousePosition;
  return moved.x * moved.x + moved.y * moved.y > 0.0f || input().TouchCount() > 0 || input().GetMouseButtonDown(0);
}

void MultiPointerInputModule::ActivateModule() {
  if (!Focused()) return;
  PointerInputModule::ActivateModule();
  // Both positions start equal, so the jump from an old mouse position does not count as movement.
  mousePosition = lastMousePosition = input().MousePosition();
  EventSystem* es = eventSystem();
  if (!es) return;
  GameObject* toSelect = es->currentSelectedGameObject();
  if (!toSelect) toSelect = es->firstSelectedGameObject.Get();
  es->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void MultiPointerInputModule::DeactivateModule() {
  PointerInputModule::DeactivateModule();
  ClearSelection();
}

void MultiPointerInputModule::UpdateModule() {
  if (!Focused()) {
    // A drag under way is ended through Release so that its handler hears of the end; a press
    // without a drag is simply forgotten. The pointer is cleared afterwards because Release sets
    // it again.
    if (inputPointerEvent && inputPointerEvent->pointerDrag && inputPointerEvent->dragging)
      Release(*inputPointerEvent, /*isTouch=*/false);
    inputPointerEvent = nullptr;
    return;
  }
  lastMousePosition = mousePosition;
  mousePosition = input().MousePosition();
}

void MultiPointerInputModule::Process() {
  if (!Focused()) return;
  SendUpdateEventToSelectedObject();
  if (!ProcessTouchEvents() && input().MousePresent()) ProcessMouseEvent(0);
}

void MultiPointerInputModule::SendUpdateEventToSelectedObject() {
  EventSystem* es = eventSystem();
  if (!es || !es->currentSelectedGameObject()) return;
  Exec::Execute<IUpdateSelectedHandler>(es->currentSelectedGameObject(), GetBaseEventData(),
                                        &IUpdateSelectedHandler::OnUpdateSelected);
}

bool MultiPointerInputModule::ProcessTouchEvents() {
  PointerInputSource& in = input();
  const int count = in.TouchCount();
  for (int i = 0; i < count; ++i) {
    Touch touch = in.GetTouch(i);
    if (touch.type == TouchType::Indirect) continue;
    bool pressed = false, released = false;
    PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
    // Handlers may switch the module off, which forgets every record: keep this one alive.
    std::shared_ptr<PointerEventData> hold = SharedPointerData(data);
    ProcessTouchPress(*data, pressed, released);
    if (released) {
      // A lifted finger's record goes away here, so its click count survives only in lastTaps_.
      RemovePointerData(data);
    } else {
      ProcessMove(*data);
      ProcessDrag(*data);
    }
  }
  // Indirect touches are skipped above but still counted, so they too keep the mouse from being
  // processed in this frame.
  return count > 0;
}

void MultiPointerInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
  if (pressed) {
    // A new record of a finger that tapped just before carries on that finger's click count.
    if (auto it = lastTaps_.find(data.pointerId); it != lastTaps_.end() && !data.lastPress && data.clickCount == 0) {
      data.lastPress = it->second.pressed;
      data.clickTime = it->second.time;
      data.clickCount = it->second.clickCount;
    }
    Press(data, true);
  }
  if (released) {
    // Saved before Release, which clears pointerPress; afterwards the pressed object would be lost
    // and a double tap could not be recognised.
    lastTaps_[data.pointerId] = {data.pointerPress(), data.clickTime, data.clickCount};
    Release(data, true);
  }
}

void MultiPointerInputModule::ProcessMouseEvent(int) {
  const MouseState& state = GetMousePointerEventData();
  // Handlers may switch the module off, which forgets every record: keep these alive.
  std::shared_ptr<PointerEventData> hold[3];
  for (int b = 0; b < 3; ++b) hold[b] = SharedPointerData(state.buttons[b].data);
  const ButtonState& left = state.Get(PointerEventData::InputButton::Left);
  ProcessMousePress(state, PointerEventData::InputButton::Left);
  // Movement is processed with the left button's record alone; the right and middle buttons add
  // presses and drags.
  ProcessMove(*left.data);
  ProcessDrag(*left.data);
  for (auto b : {PointerEventData::InputButton::Right, PointerEventData::InputButton::Middle}) {
    ProcessMousePress(state, b);
    ProcessDrag(*state.Get(b).data);
  }
  engine::Vector2 s = left.data->scrollDelta;
  // Not approximately zero, in the float sense: anything above a few denormals scrolls.
  if (s.x * s.x + s.y * s.y > 8 * std::numeric_limits<float>::denorm_min()) {
    GameObject* handler = Exec::GetEventHandler<IScrollHandler>(left.data->pointerCurrentRaycast.gameObject.Get());
    Exec::ExecuteHierarchy<IScrollHandler>(handler, *left.data, &IScrollHandler::OnScroll);
  }
}

void MultiPointerInputModule::ProcessMousePress(const MouseState& state, PointerEventData::InputButton button) {
  const ButtonState& b = state.Get(button);
  // A button pressed and released within one frame gets both calls, the press first, so a very
  // short click still counts.
  if (b.pressedThisFrame) Press(*b.data, false);
  if (b.releasedThisFrame) Release(*b.data, false);
}

void MultiPointerInputModule::Press(PointerEventData& data, bool isTouch) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  data.eligibleForClick = true;
  data.delta = engine::Vector2(0.0f);
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  DeselectIfSelectionChanged(over, data);

  // A finger does not hover before it lands, so the enter event is raised here, ahead of the down
  // event.
  if (isTouch && data.pointerEnter.Get() != over) {
    HandlePointerExitAndEnter(data, over);
    data.pointerEnter = over;
  }

  GameObject* newPressed = Exec::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not presses still becomes the pressed object, otherwise
  // Release would find nothing to click.
  if (!newPressed) newPressed = Exec::GetEventHandler<IPointerClickHandler>(over);

  double now = engine::Time::UnscaledTime();
  if (newPressed && newPressed == data.lastPress.Get()) {
    // A press on the same object less than kDoubleClickSeconds after the previous one takes the
    // count from 1 to 2; a slower one, or one on another object, starts again at 1.
    data.clickCount = now - data.clickTime < kDoubleClickSeconds ? data.clickCount + 1 : 1;
  } else {
    data.clickCount = 1;
  }
  data.SetPointerPress(newPressed);
  data.rawPointerPress = over;
  data.clickTime = now;

  data.pointerDrag = Exec::GetEventHandler<IDragHandler>(over);
  if (data.pointerDrag)
    Exec::Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), data,
                                                   &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  inputPointerEvent = SharedPointerData(&data);
}

void MultiPointerInputModule::Release(PointerEventData& data, bool isTouch) {
  // Kept alive: a release handler may forget the pointer's record.
  std::shared_ptr<PointerEventData> keep = SharedPointerData(&data);
  // The record may already be gone from the store, as it can be when focus is lost;
  // inputPointerEvent then keeps it alive.
  if (!keep) keep = inputPointerEvent;
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  Exec::Execute<IPointerUpHandler>(data.pointerPress(), data, &IPointerUpHandler::OnPointerUp);

  GameObject* clickHandler = Exec::GetEventHandler<IPointerClickHandler>(over);
  // A click needs the release to be over the object that took the press. Otherwise a running drag
  // is offered as a drop, before its own handler gets the end of the drag.
  if (data.pointerPress() && data.pointerPress() == clickHandler && data.eligibleForClick) {
    Exec::Execute<IPointerClickHandler>(data.pointerPress(), data, &IPointerClickHandler::OnPointerClick);
  } else if (data.pointerDrag && data.dragging) {
    Exec::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
  }
  data.eligibleForClick = false;
  data.SetPointerPress(nullptr);
  data.rawPointerPress = nullptr;

  if (data.pointerDrag && data.dragging)
    Exec::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
  data.pointerDrag = nullptr;

  // A lifted finger is over nothing, so it leaves the object it had entered. The mouse stays on
  // screen: it leaves the old object and enters the one now under it.
  if (isTouch) {
    Exec::ExecuteHierarchy<IPointerExitHandler>(data.pointerEnter.Get(), data, &IPointerExitHandler::OnPointerExit);
    data.pointerEnter = nullptr;
  } else if (over != data.pointerEnter.Get()) {
    HandlePointerExitAndEnter(data, nullptr);
    HandlePointerExitAndEnter(data, over);
  }
  inputPointerEvent = keep;
}

}  // namespace Dovra::HyperCasual
