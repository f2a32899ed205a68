#pragma once
// The words after a failed level ("Try Again!" and the like, drawn at random from the fail-text
// table at every level start). Hidden at scale 0 until Show(), then it pops in: its scale closes
// on full size exponentially at `scaleSpeed` per second, the same in any frame rate. The card
// behind the words (`backdrop`, optional) takes the same scale, so they pop together.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Text.h"

#include <string>

class LevelFailText : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;
  float scaleSpeed = 9;
  engine::Ref<engine::Transform> backdrop;

  template <class V>
  void Reflect(V& v) {
    v("label", label);
    v("scaleSpeed", scaleSpeed);
    v("backdrop", backdrop);
  }

  void ManualStart(const std::string& text);
  void Show() { isShowing = true; }
  void ManualUpdate(float deltaTime);
  bool IsShowing() const { return isShowing; }

 private:
  void SetScale(float s);

  bool isShowing = false;
};
