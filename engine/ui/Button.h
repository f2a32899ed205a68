#pragma once
// A control that reports a click (press and release on it with the primary pointer, without a
// drag in between) to the listeners of onClick, while it is active and interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  std::string TypeName() const override { return "Button"; }
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;

  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
  }
};

}  // namespace engine::ui
