#pragma once
// One skin of the tap-to-start page's picker: the skin's picture over its shadow, and for a skin
// not open yet (the level index below its condition level) a grey picture, a padlock and the
// level it opens at ("关卡.5"). A locked entry can still be pressed; the game controller refuses
// the change.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>

class SkinTableElement : public engine::Component {
 public:
  static constexpr engine::Color lockedColor{0.4f, 0.4f, 0.4f, 1.0f};

  engine::Ref<engine::ui::Image> thumbnail;
  engine::Ref<engine::ui::Image> shadow;
  engine::Ref<engine::ui::Text> conditionLevel;
  engine::Ref<engine::GameObject> lockIcon;
  engine::Ref<engine::ui::Button> button;

  template <class V>
  void Reflect(V& v) {
    v("thumbnail", thumbnail);
    v("shadow", shadow);
    v("conditionLevel", conditionLevel);
    v("lockIcon", lockIcon);
    v("button", button);
  }

  void ManualStart(int32_t index, std::shared_ptr<engine::ui::Sprite> thumbnailSprite, int32_t conditionLevelValue,
                   bool locked, std::function<void(int32_t)> onClick);
};
