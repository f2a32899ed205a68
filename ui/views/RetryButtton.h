#pragma once
// The retry button of the variants without the tap-to-start page (PressStartVersion 0 or less;
// the page carries its own otherwise). It shows while the man stands on the ground and for one
// second after he leaves it. A click latches Clicked, which stays set until the next level start,
// so the game controller repeats its reload request every frame until the level reloads. Started
// once per game; its click listener is replaced, never added to.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"

class IUiMain;
class Player;

class RetryButtton : public engine::Component {
 public:
  static constexpr float kVisibleAfterTakeOff = 1.0f;

  engine::Ref<engine::GameObject> viewRoot;
  engine::Ref<engine::ui::Button> button;

  template <class V>
  void Reflect(V& v) {
    v("viewRoot", viewRoot);
    v("button", button);
  }

  void ManualStart(IUiMain* main);
  void ResetClicked();
  // `player` may be null (a level without one): he counts as flying.
  void ManualUpdate(float deltaTime, const Player* player);
  bool Clicked() const { return clicked; }

 private:
  bool Used() const;

  IUiMain* main = nullptr;
  bool clicked = false;
  float countdown = 0;
};
