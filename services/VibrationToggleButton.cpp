/*
 * Keeps one click listener on the button and redraws the icon from isOn_ at start and after each
 * click.
 */
#include "services/VibrationToggleButton.h"

#include "engine/scene/GameObject.h"

namespace Dovra {

void VibrationToggleButton::ManualStart(bool supported, bool isOn) {
  if (!supported) {
    gameObject()->SetActive(false);
    return;
  }
  isOn_ = isOn;
  if (auto* b = button.Get()) {
    // Removing the earlier listener first lets ManualStart run again without one click flipping
    // the state twice.
    b->onClick.RemoveListener(listener_);
    listener_ = b->onClick.AddListener([this] { OnClick(); });
  }
  ShowState();
}

void VibrationToggleButton::OnClick() {
  clicked_ = true;
  isOn_ = !isOn_;
  ShowState();
}

void VibrationToggleButton::ShowState() {
  if (auto* i = icon.Get()) i->sprite = isOn_ ? onSprite : offSprite;
}

void VibrationToggleButton::OnDestroy() {
  if (auto* b = button.Get()) b->onClick.RemoveListener(listener_);
}

}  // namespace Dovra
