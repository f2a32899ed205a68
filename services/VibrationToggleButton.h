#pragma once
// The settings button that turns vibration on and off. A click only flips the state and raises
// Clicked; the owner (the system service, when one is placed) applies IsOn with
// SetEnableVibration, which stores it in the install's record, and resets the flag. Without a
// vibrator on the device the button is not shown.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace Dovra {

class VibrationToggleButton : public engine::Component {
 public:
  // ---- scene settings ----
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> icon;
  std::shared_ptr<engine::ui::Sprite> onSprite;
  std::shared_ptr<engine::ui::Sprite> offSprite;

  template <class V>
  void Reflect(V& v) {
    v("button", button);
    v("icon", icon);
    v("onSprite", onSprite);
    v("offSprite", offSprite);
  }

  void ManualStart(bool supported, bool isOn);
  void OnClick();
  bool IsOn() const { return isOn_; }
  bool Clicked() const { return clicked_; }
  void ResetClicked() { clicked_ = false; }

  void OnDestroy() override;

 private:
  void ShowState();

  bool isOn_ = true;
  bool clicked_ = false;
  uint64_t listener_ = 0;
};

}  // namespace Dovra
