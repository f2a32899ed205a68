#pragma once
// The level counter of the variants without the tap-to-start page: the saved level index itself
// (the number of levels passed, beside a flag), in digit images side by side, each over a black
// copy of itself; hidden at index 0 and unless LevelCounterUIVersion > 0. It is set at game start
// and after every level move, so the digits are made again each time from the template (the
// layout of numRoot and shadowRoot puts them side by side, most significant first).

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <vector>

class IUiMain;

class LevelCounter : public engine::Component {
 public:
  engine::Ref<engine::GameObject> viewRoot;
  engine::Ref<engine::Transform> numRoot;
  engine::Ref<engine::Transform> shadowRoot;
  // One digit: an Image at its root.
  std::shared_ptr<engine::Template> numTemplate;
  // The digits 0 to 9 by index.
  std::vector<std::shared_ptr<engine::ui::Sprite>> numberSprites;

  template <class V>
  void Reflect(V& v) {
    v("viewRoot", viewRoot);
    v("numRoot", numRoot);
    v("shadowRoot", shadowRoot);
    v("numTemplate", numTemplate);
    v("numberSprites", numberSprites);
  }

  void Set(IUiMain* main, int32_t levelIndex);

  // The decimal digits of a number that is not negative, most significant first.
  static std::vector<int> DigitsOf(int32_t value);

 private:
  void AddDigit(engine::Transform* parent, int digit, const engine::Color& color);
};
