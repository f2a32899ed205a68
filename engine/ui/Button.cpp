/*
 * Invokes onClick for a left-button click, provided the button is active and interactable at that
 * moment.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine::ui
