/*
 * Builds the row of skins from the table and passes the player's choice on to the game controller.
 * ManualStart makes the elements and sizes the row by hand; ManualUpdate first handles closing and
 * the elements' own updates, then collects their requests.
 */
#include "ui/views/LevelSkinListUIView.h"

#include "data/SkinTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "ui/views/IUiMain.h"
#include "ui/views/ViewParts.h"

#include <algorithm>

void LevelSkinListUIView::ManualStart(IUiMain* m) {
  main = m;
  views::ReplaceClickListener(closeButton, [this] { closeButtonClicked = true; });
  views::ClearChildren(listRoot ? listRoot->transform() : nullptr);
  elements.clear();
  const auto& table = main->GetSkinTable();
  if (!table || !listRoot || !elementTemplate) return;
  float width = 0, height = 0;
  for (const auto& entry : table->Entries()) {
    engine::GameObject* go = elementTemplate->Instantiate(*scene(), listRoot->transform());
    auto* e = go ? go->GetComponent<LevelSkinListElement>() : nullptr;
    if (!e) continue;
    e->ManualStart(main, entry);
    elements.emplace_back(e);
    width += e->SizeDelta().x;
    height = std::max(height, e->SizeDelta().y);
  }
  float pads = 0, gaps = 0;
  if (auto* layout = listRoot->gameObject()->GetComponent<engine::ui::HorizontalLayoutGroup>()) {
    pads = layout->padding.left + layout->padding.right;
    // The empty case is separate because size() is unsigned and 0 - 1 would wrap to a huge number.
    gaps = elements.empty() ? 0 : layout->spacing * static_cast<float>(elements.size() - 1);
  }
  // Three elements 100 wide with a spacing of 10 and a padding of 5 on each side give 300 + 10 +
  // 20 = 330.
  listRoot->SetSizeDelta(engine::Vector2(width + pads + gaps, height));
  listRoot->SetAnchoredPosition(engine::Vector2(0.0f));
}

void LevelSkinListUIView::ManualUpdate(float deltaTime) {
  // A true result ends the update here, so no choice is served in that frame.
  if (!main || views::CloseOrUpdateElements(*this, closeButtonClicked, elements, deltaTime)) return;
  for (const auto& e : elements) {
    if (!e || e->Request() != LevelSkinListElement::RequestType::Select) continue;
    // Cleared before the skin changes, so the next update does not serve the same choice again.
    e->ClearRequest();
    main->ChangeSkin(e->Entry());
  }
}
