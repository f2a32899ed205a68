/*
 * Builds the skin elements from the table, then each frame lets them take their clicks, serves the
 * resulting requests and moves the row towards its target. Layout and drag release choose the
 * nearest element through CalcNearestIndex, and Snap eases the row to the stored target position.
 * A successful purchase refreshes all elements and the coin count. ManualStart must run first,
 * since ManualUpdate does nothing while main is null.
 */
#include "ui/views/CoinSkinListView.h"

#include "data/SkinTable.h"
#include "data/UserData.h"
#include "engine/scene/Scene.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/views/CoinSkinListElement.h"
#include "ui/views/CoinSkinListSimpleElement.h"
#include "ui/views/IUiMain.h"
#include "ui/views/SkinGetUIView.h"
#include "ui/views/SkinThumbnail.h"
#include "ui/views/UIViewRoot.h"
#include "ui/views/ViewParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

template <class Element>
void CoinSkinListView<Element>::ManualStart(IUiMain* m) {
  main = m;
  WriteCoins();
  views::ReplaceClickListener(closeButton, [this] { closeButtonClicked = true; });
  // Children and references from an earlier start go before new elements are made, and the row is
  // laid out last because its width is summed from those elements.
  views::ClearChildren(listRoot ? listRoot->transform() : nullptr);
  elements.clear();
  CreateElements();
  LayOutRow();
}

template <class Element>
Element* CoinSkinListView<Element>::AddElement(engine::Transform* parent, const SkinTable& table, size_t index) {
  if (!elementTemplate || !parent) return nullptr;
  engine::GameObject* go = elementTemplate->Instantiate(*scene(), parent);
  Element* e = go ? go->GetComponent<Element>() : nullptr;
  // Only objects carrying the element component enter the list, already started, so its positions
  // can differ from table indices if one is skipped.
  if (!e) return nullptr;
  e->ManualStart(main, table.Entries()[index]);
  elements.emplace_back(e);
  return e;
}

template <class Element>
void CoinSkinListView<Element>::CreateElements() {
  const auto& table = main->GetSkinTable();
  if (!table || !listRoot) return;
  for (size_t i = 0; i < table->Entries().size(); ++i) AddElement(listRoot->transform(), *table, i);
}

template <class Element>
void CoinSkinListView<Element>::LayOutRow() {
  if (!listRoot) return;
  float width = 0, height = 0;
  for (const auto& e : elements) {
    width += e->SizeDelta().x;
    height = std::max(height, e->SizeDelta().y);
  }
  auto* layout = listRoot->gameObject()->template GetComponent<engine::ui::HorizontalLayoutGroup>();
  const auto* own = engine::ui::RectTransform::Of(gameObject());
  // Whole units only: a view 1081 wide gives a padding of 540.
  const float pad = std::trunc((own ? own->rect().width : 0) * 0.5f);
  float spacing = 0;
  if (layout) {
    layout->padding.left = layout->padding.right = pad;
    spacing = layout->spacing;
  }
  // The empty test matters because size() - 1 is unsigned and would wrap to a huge number. Three
  // elements of 200 with spacing 20 and padding 540 make 600 + 1080 + 40 = 1720.
  const float gaps = elements.empty() ? 0 : spacing * static_cast<float>(elements.size() - 1);
  listRoot->SetSizeDelta(engine::Vector2(width + 2 * pad + gaps, height));
  listRoot->SetAnchoredPosition(engine::Vector2(0.0f));
  // The rebuild has to happen now, since the nearest search below reads the element positions that
  // the layout assigns.
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(listRoot.Get());
  float distance = 0;
  CalcNearestIndex(listRoot->anchoredPosition().x, nearestIndex, distance, nearestTargetX);
}

template <class Element>
bool CoinSkinListView<Element>::CalcNearestIndex(float posX, int32_t& index, float& distance, float& targetX) const {
  index = 0;
  distance = std::numeric_limits<float>::max();
  targetX = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!elements[i]) continue;
    const float x = elements[i]->AnchoredPosition().x;
    // An element is centred when the row stands at minus its own x. With elements at 540 and 760
    // and the row at -600 the distances are 60 and 160, so the first wins and the target is -540.
    const float d = std::abs(x + posX);
    if (d < distance) {
      index = static_cast<int32_t>(i);
      distance = d;
      targetX = -x;
    }
  }
  return distance != std::numeric_limits<float>::max();
}

template <class Element>
void CoinSkinListView<Element>::ManualUpdate(float deltaTime) {
  // A true result ends the frame here, before any request is served or the row moved.
  if (!main || views::CloseOrUpdateElements(*this, closeButtonClicked, elements, deltaTime)) return;
  ServeRequests();
  Snap(deltaTime);
}

template <class Element>
void CoinSkinListView<Element>::ServeRequests() {
  for (size_t i = 0; i < elements.size(); ++i) {
    Element* e = elements[i].Get();
    if (!e) continue;
    // A copy, because serving a request can refresh or close the view; nothing is read from the
    // element after the call to main.
    const SkinTable::Entry entry = e->Entry();
    switch (e->Request()) {
      case Element::RequestType::Purchase:
        e->ClearRequest();
        if (main->PurchaseSkin(entry)) {
          // Each refresh ends in EndDisplay, so requests still waiting in later elements are
          // dropped and one pass makes at most one successful purchase.
          UpdateAllElementsDisplays();
          if (UIViewRoot* root = main->GetUIViewRoot())
            if (auto* confirmation = root->LoadUIView<SkinGetUIView>())
              confirmation->ManualStart(views::SkinThumbnailSprite(entry.Thumbnail()));
        }
        break;
      case Element::RequestType::Select:
        e->ClearRequest();
        main->ChangeSkin(entry);
        break;
      case Element::RequestType::None:
        break;
    }
  }
}

template <class Element>
void CoinSkinListView<Element>::Snap(float deltaTime) {
  if (!listRoot) return;
  const bool dragging = scrollRectDraggingDetector && scrollRectDraggingDetector->Dragging();
  // True only in the first frame after a drag. A row released at -600 with velocity -1000 and
  // scale 0.2 is judged at -800, so a flick can pass several skins.
  if (!dragging && prevDragging) {
    const float throwX = scrollRect ? dragEndVelocityScale * scrollRect->velocity().x : 0.0f;
    float distance = 0;
    CalcNearestIndex(listRoot->anchoredPosition().x + throwX, nearestIndex, distance, nearestTargetX);
  }
  const bool target = nearestIndex >= 0 && static_cast<size_t>(nearestIndex) < elements.size() &&
                      elements[static_cast<size_t>(nearestIndex)];
  if (!dragging && target) {
    if (scrollRect) scrollRect->StopMovement();  // the row does not glide by itself
    float x = listRoot->anchoredPosition().x;
    // At 60 frames per second the factor is 15/60 = 0.25, so a gap of 100 shrinks to 75 in one
    // frame. The clamp makes frames longer than 1/15 s land on the target instead of overshooting.
    if (std::abs(elements[static_cast<size_t>(nearestIndex)]->AnchoredPosition().x + x) > snapThreshold)
      x += (nearestTargetX - x) * std::clamp(deltaTime * 15.0f, 0.0f, 1.0f);
    else
      x = nearestTargetX;
    listRoot->SetAnchoredPosition(engine::Vector2(x, 0));
  }
  // Stored last, as the release test above compares this frame with the previous one.
  prevDragging = dragging;
}

template <class Element>
void CoinSkinListView<Element>::UpdateAllElementsDisplays() {
  for (const auto& e : elements) {
    if (!e) continue;
    // The two element types have different UpdateDisplay signatures; the branch not taken is
    // discarded at compile time, so each instantiation compiles only its own call.
    if constexpr (std::is_same_v<Element, CoinSkinListSimpleElement>)
      e->UpdateDisplay(main->PlayerTemplateId() == e->Entry().PlayerTemplateId());
    else
      e->UpdateDisplay();
  }
  WriteCoins();
}

template <class Element>
void CoinSkinListView<Element>::WriteCoins() {
  views::SetText(coinCountText, fmt::format("{0}", main->GetUserData().Coins()));
}

// The member definitions live in this source file, so every element type used with the list needs
// its own instantiation here or linking fails.
template class CoinSkinListView<CoinSkinListElement>;
template class CoinSkinListView<CoinSkinListSimpleElement>;
