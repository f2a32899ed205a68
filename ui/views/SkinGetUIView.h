#pragma once
// The confirmation after a purchase: the new skin's picture on a card with an OK button, over
// the list. OK closes it at once, in the click itself; the object goes at the end of the frame
// (the event system is still walking the press when the click arrives, and the list may still
// look the view up in this frame).

#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/views/UIViewBase.h"

#include <memory>

class SkinGetUIView : public UIViewBase {
 public:
  static constexpr const char* kClassName = "SkinGetUIView";

  engine::Ref<engine::ui::Image> thumbnail;
  engine::Ref<engine::ui::Button> okButton;

  template <class V>
  void Reflect(V& v) {
    v("thumbnail", thumbnail);
    v("okButton", okButton);
  }

  void ManualStart(std::shared_ptr<engine::ui::Sprite> sprite);
};
