#pragma once
// An on/off control: a click flips isOn, shows or hides its check graphic and tells
// onValueChanged. SetIsOnWithoutNotify changes the state from code without telling anyone.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  std::string TypeName() const override { return "Toggle"; }

  // Shown while on.
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;

  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
    v("isOn", isOn_);
    v("graphic", graphic);
  }

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine::ui
