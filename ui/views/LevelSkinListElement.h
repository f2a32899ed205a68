#pragma once
// One skin of the level list (coins off): open from its condition level on. A skin not open yet
// cannot be pressed and shows a padlock and the level it opens at ("关卡.5"); an open one shows
// its picture over its shadow. A click is latched and turned into the request in the update; the
// list serves it once.

#include "data/SkinTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class IUiMain;

class LevelSkinListElement : public engine::Component {
 public:
  enum class RequestType : int32_t { None = 0, Select = 1 };

  engine::Ref<engine::ui::RectTransform> rectTransform;
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> thumbnail;
  engine::Ref<engine::ui::Image> shadow;
  engine::Ref<engine::ui::Image> lockIcon;
  engine::Ref<engine::ui::Text> text;

  template <class V>
  void Reflect(V& v) {
    v("rectTransform", rectTransform);
    v("button", button);
    v("thumbnail", thumbnail);
    v("shadow", shadow);
    v("lockIcon", lockIcon);
    v("text", text);
  }

  void ManualStart(IUiMain* main, const SkinTable::Entry& entry);
  void ManualUpdate(float deltaTime);
  void UpdateDisplay();
  void ClearRequest() { request = RequestType::None; }

  RequestType Request() const { return request; }
  const SkinTable::Entry& Entry() const { return entry; }
  bool Locked() const;
  engine::Vector2 SizeDelta() const { return rectTransform ? rectTransform->sizeDelta() : engine::Vector2(0.0f); }

 private:
  IUiMain* main = nullptr;
  SkinTable::Entry entry;
  RequestType request = RequestType::None;
  bool clicked = false;
};
