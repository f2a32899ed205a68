#pragma once
// The secret tap sequence that opens the debug menu: the screen is a 3 x 3 grid of cells
// numbered "1" to "9" from the bottom-left ("1" to "3" along the bottom third, "7" to "9" along the
// top), and when the last taps spell `password` the callback runs (the system service opens its
// debug menu). Only the last as many taps as the password has digits count, so a wrong tap means
// tapping the whole sequence again.
//
// It is a raycaster that never reports a hit, so the event system shows it every pointer and it
// blocks nothing. A tap is a pointer that became eligible for a click since the previous raycast;
// a press that is held, or dragged, is one tap.
//
// The password is the scene's setting (the command line may replace it for a run); an empty one
// turns the gesture off: it is then nine blanks, which no tap can produce. The grid is the
// screen's, whichever camera draws, so the kit's event-camera field is not kept.

#include "engine/ui/BaseRaycaster.h"

#include <functional>
#include <string>

namespace Dovra {

class HiddenCommand final : public engine::ui::BaseRaycaster {
 public:
  std::string TypeName() const override { return "HiddenCommand"; }

  std::string password;

  template <class V>
  void Reflect(V& v) {
    v("password", password);
  }

  const std::function<void()>& onMatch() const { return onMatch_; }
  void SetOnMatch(std::function<void()> callback) { onMatch_ = std::move(callback); }
  // Replaces the password and forgets the taps so far.
  void SetPassword(std::string value);
  bool Enabled() const { return !password.empty() && password.find(' ') == std::string::npos; }
  const std::string& Word() const { return word; }

  void Awake() override { Prepare(); }
  void Raycast(engine::ui::PointerEventData& eventData, std::vector<engine::ui::RaycastResult>& resultAppendList) override;

  // The grid cell's digit of a point in pixels from the bottom-left of a screen of the given size,
  // or 0 outside the screen.
  static char CellOf(engine::Vector2 position, int screenWidth, int screenHeight);

 private:
  void Prepare();

  std::function<void()> onMatch_;
  std::string word;
  bool down = false;
};

}  // namespace Dovra
