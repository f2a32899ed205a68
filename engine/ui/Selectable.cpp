/*
 * Turns pointer and selection events into a tint on the target graphic. The handlers only record
 * flags; Update derives the state from them each frame and starts or advances a fade. Because the
 * state is polled, a change of `interactable` or of a CanvasGroup above shows without any
 * notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(gameObject()); }

Graphic* Selectable::TargetGraphic() const {
  if (targetGraphic) return targetGraphic.Get();
  return GetComponent<Graphic>();
}

// The order of the tests is the priority: a selected control under the pointer reports Selected,
// not Highlighted, and a press dragged off the control no longer counts as Pressed.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  if (selected_) return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::TargetTint() const {
  const Color* c = &colors.normalColor;
  switch (CurrentState()) {
    case State::Normal: c = &colors.normalColor; break;
    case State::Highlighted: c = &colors.highlightedColor; break;
    case State::Pressed: c = &colors.pressedColor; break;
    case State::Selected: c = &colors.selectedColor; break;
    case State::Disabled: c = &colors.disabledColor; break;
  }
  float m = colors.colorMultiplier;
  // Alpha is scaled too, so a multiplier of 2 makes a 0.5 alpha opaque.
  return {c->r * m, c->g * m, c->b * m, c->a * m};
}

void Selectable::ApplyTint(bool instant) {
  Graphic* g = TargetGraphic();
  if (!g || transition != Transition::ColorTint) return;
  Color target = TargetTint();
  if (instant || colors.fadeDuration <= 0) {
    g->SetTint(target);
    fromTint_ = toTint_ = target;
    // Marks the fade as finished, so Update leaves the tint alone.
    fadeTime_ = colors.fadeDuration;
    return;
  }
  // Update calls this every frame; returning here lets a running fade go on instead of restarting
  // it.
  if (target == toTint_) return;
  // Starting from the tint now shown avoids a jump when the state changes mid-fade.
  fromTint_ = g->tint();
  toTint_ = target;
  fadeTime_ = 0;
}

void Selectable::Update() {
  ApplyTint(false);
  Graphic* g = TargetGraphic();
  if (!g || transition != Transition::ColorTint || fadeTime_ >= colors.fadeDuration) return;
  fadeTime_ += Time::UnscaledDeltaTime();
  float t = colors.fadeDuration > 0 ? std::min(fadeTime_ / colors.fadeDuration, 1.0f) : 1.0f;
  g->SetTint(Lerp(fromTint_, toTint_, t));
}

void Selectable::OnEnable() { ApplyTint(true); }
void Selectable::OnDisable() {
  // Without this, a control disabled while pressed would come back pressed.
  pointerDown_ = pointerInside_ = selected_ = false;
  if (Graphic* g = TargetGraphic(); g && transition == Transition::ColorTint) g->SetTint(Color{1, 1, 1, 1});
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable())
    if (EventSystem* es = e.eventSystem()) es->SetSelectedGameObject(gameObject(), &e);
  // Recorded even when not interactable, so a control enabled while held under the pointer shows
  // as Pressed.
  pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(BaseEventData&) { selected_ = false; }

}  // namespace engine::ui
