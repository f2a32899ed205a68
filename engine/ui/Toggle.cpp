/*
 * Keeps a toggle's state, check graphic and listeners in step: clicks and both setters go through
 * Set, which ignores an unchanged value and updates the graphic before it notifies.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Reflect writes isOn_ without going through Set, so the graphic is matched to it here.
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine::ui
