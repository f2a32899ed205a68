#pragma once
// The object the full-screen handler reports as hit: forwards pointer presses and releases to a
// PointerState, as the game controller's own handlers will (and listeners may watch the presses,
// e.g. to close the tap-to-start page). The owner sets `pointerState` in code.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "input/PointerState.h"

class PointerReceiver : public engine::Component,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler {
 public:
  std::string TypeName() const override { return "PointerReceiver"; }

  Dovra::PointerState* pointerState = nullptr;
  engine::ui::UiEvent<int32_t, engine::Vector2> onDown;
  engine::ui::UiEvent<int32_t> onUp;

  void OnPointerDown(engine::ui::PointerEventData& e) override {
    if (pointerState) pointerState->OnDown(e.pointerId, e.position);
    onDown.Invoke(e.pointerId, e.position);
  }
  void OnPointerUp(engine::ui::PointerEventData& e) override {
    if (pointerState) pointerState->OnUp(e.pointerId);
    onUp.Invoke(e.pointerId);
  }

  template <class V>
  void Reflect(V&) {}
};
