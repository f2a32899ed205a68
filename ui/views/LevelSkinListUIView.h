#pragma once
// The skin list when coins are off: one row of LevelSkinListElement, each skin open from the
// level its table entry names; choosing an open skin makes it current and reloads the level. No
// coins, no purchases, no snapping (the row scrolls freely). A choice is served once.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/LevelSkinListElement.h"
#include "ui/views/UIViewBase.h"

#include <memory>
#include <vector>

class IUiMain;

class LevelSkinListUIView : public UIViewBase {
 public:
  static constexpr const char* kClassName = "LevelSkinListUIView";

  std::shared_ptr<engine::Template> elementTemplate;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::RectTransform> listRoot;

  template <class V>
  void Reflect(V& v) {
    v("elementTemplate", elementTemplate);
    v("closeButton", closeButton);
    v("listRoot", listRoot);
  }

  void ManualStart(IUiMain* main);
  void ManualUpdate(float deltaTime);
  const std::vector<engine::Ref<LevelSkinListElement>>& Elements() const { return elements; }

 private:
  IUiMain* main = nullptr;
  bool closeButtonClicked = false;
  std::vector<engine::Ref<LevelSkinListElement>> elements;
};
