/*
 * Raises onDown after the base press handling, if active and interactable.
 */
#include "ui/DownDetectableUIButton.h"

void DownDetectableUIButton::OnPointerDown(engine::ui::PointerEventData& eventData) {
  Button::OnPointerDown(eventData);
  if (IsActive() && IsInteractable()) m_OnDown.Invoke();
}
