#pragma once
// A button that also tells the moment a pointer goes down on it (onDown), for controls that act
// on press rather than on release. Who listens is set up where the button is placed.

#include "engine/ui/Button.h"

class DownDetectableUIButton : public engine::ui::Button {
 public:
  using ButtonDownEvent = engine::ui::UiEvent<>;
  std::string TypeName() const override { return "DownDetectableUIButton"; }

  ButtonDownEvent& onDown() { return m_OnDown; }

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;

  template <class V>
  void Reflect(V& v) {
    Button::Reflect(v);
  }

 private:
  ButtonDownEvent m_OnDown;
};
