#pragma once
// The two-thumb guide of the variants without the tap-to-start page (with ControlVersion > 0):
// a tap mark on each half of the screen, pressed and released by its animation, until the player
// has held both halves for `seconds` in total (not necessarily in one go; two fingers on one half
// do not count). With ControlVersion 0 or less nothing is shown and the same time runs out in
// flight instead. Set up once per game: once gone it stays gone until the game starts again.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/AnimationPlayer.h"

class IUiMain;
class Player;
namespace Dovra {
class PointerState;
}

class Guide : public engine::Component {
 public:
  engine::Ref<engine::GameObject> viewRoot;
  engine::Ref<engine::GameObject> tapMarkL;
  engine::Ref<engine::GameObject> tapMarkR;
  engine::Ref<engine::ui::AnimationPlayer> animator;
  float seconds = 1.5f;

  template <class V>
  void Reflect(V& v) {
    v("viewRoot", viewRoot);
    v("tapMarkL", tapMarkL);
    v("tapMarkR", tapMarkR);
    v("animator", animator);
    v("seconds", seconds);
  }

  void ManualStart(IUiMain* main);
  // `player` may be null (a level without one): he counts as on the ground.
  void ManualUpdate(float deltaTime, const Player* player, const Dovra::PointerState& pointerState);
  float Countdown() const { return countdown; }

 private:
  IUiMain* main = nullptr;
  float countdown = 0;
};
