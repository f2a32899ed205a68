#pragma once
// What the three coin skin lists share: every skin of the game's skin table as an element under
// `listRoot`, the player's coins, a close button, and the serving of the elements' requests each
// frame (a purchase through the game controller, which spends the coins and unlocks the skin; a
// selection, which makes the skin current and reloads the level, closing every view). After a
// purchase every element refreshes (the bought one turns owned, others may turn too expensive)
// and the confirmation view opens on top.
//
// The row lists (CoinSkinListUIView, CoinSkinListSimpleUIView) snap: the row is padded by half
// the view's width on both sides so that the first and the last skin can reach the middle; when a
// drag ends, the skin nearest to where the throw would carry the row (the release velocity times
// `dragEndVelocityScale`) becomes the target, and while not dragged the row eases onto it and
// jumps the last `snapThreshold` units. The grid (CoinSkinListGridUIView) scrolls freely.
//
// Each request is served once and then cleared, whatever the answer (see CoinSkinElementBase).
// A list without elements (an empty table) has nothing to snap to and stays where it is.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/ScrollRectDraggingDetector.h"
#include "ui/views/UIViewBase.h"

#include <memory>
#include <vector>

class IUiMain;
namespace engine {
class Transform;
}

class SkinTable;

template <class Element>
class CoinSkinListView : public UIViewBase {
 public:
  std::shared_ptr<engine::Template> elementTemplate;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> coinCountText;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::RectTransform> listRoot;
  engine::Ref<ScrollRectDraggingDetector> scrollRectDraggingDetector;
  float snapThreshold = 10;
  float dragEndVelocityScale = 0.2f;

  template <class V>
  void Reflect(V& v) {
    v("elementTemplate", elementTemplate);
    v("closeButton", closeButton);
    v("coinCountText", coinCountText);
    v("scrollRect", scrollRect);
    v("listRoot", listRoot);
    v("scrollRectDraggingDetector", scrollRectDraggingDetector);
    v("snapThreshold", snapThreshold);
    v("dragEndVelocityScale", dragEndVelocityScale);
  }

  void ManualStart(IUiMain* main);
  void ManualUpdate(float deltaTime);
  void UpdateAllElementsDisplays();
  // The element whose centre is nearest to the middle when the row stands at `posX`, and the row
  // position that centres it; ties keep the earlier element. False (index 0, target 0) without
  // elements.
  bool CalcNearestIndex(float posX, int32_t& index, float& distance, float& targetX) const;

  const std::vector<engine::Ref<Element>>& Elements() const { return elements; }
  int32_t NearestIndex() const { return nearestIndex; }
  float NearestTargetX() const { return nearestTargetX; }

 protected:
  // Steps of the start that the grid does its own way: making the elements, laying the row out.
  virtual void CreateElements();
  virtual void LayOutRow();
  virtual void Snap(float deltaTime);
  Element* AddElement(engine::Transform* parent, const SkinTable& table, size_t index);

  IUiMain* main = nullptr;
  bool closeButtonClicked = false;
  std::vector<engine::Ref<Element>> elements;
  int32_t nearestIndex = 0;
  float nearestTargetX = 0;
  bool prevDragging = false;

 private:
  void ServeRequests();
  void WriteCoins();
};
