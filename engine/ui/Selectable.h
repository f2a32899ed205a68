#pragma once
// The base of controls: interactable or not (also switched off by CanvasGroups above it), with
// a colour tint of its target graphic for the normal, highlighted (pointer over it), pressed,
// selected and disabled states, faded over fadeDuration.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  template <class V>
  void Reflect(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("selectedColor", selectedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
    v("fadeDuration", fadeDuration);
  }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic tinted by the transition; null: the first graphic on this object.
  Ref<Graphic> targetGraphic;

  bool IsInteractable() const;
  bool IsActive() const { return IsActiveAndEnabled(); }
  State CurrentState() const;
  bool IsPressed() const { return pointerDown_ && pointerInside_; }
  Graphic* TargetGraphic() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("colors", colors);
    v("targetGraphic", targetGraphic);
  }

 private:
  void ApplyTint(bool instant);
  Color TargetTint() const;
  bool pointerDown_ = false, pointerInside_ = false, selected_ = false;
  Color fromTint_{1, 1, 1, 1}, toTint_{1, 1, 1, 1};
  float fadeTime_ = 0;
};

}  // namespace engine::ui
