/*
 * Turns a button click into a request that its list can poll. The listener only sets a flag,
 * ManualUpdate converts it, and the request then stays until ClearRequest or UpdateDisplay resets
 * it.
 */
#include "ui/views/LevelSkinListElement.h"

#include "ui/views/IUiMain.h"
#include "ui/views/SkinThumbnail.h"
#include "ui/views/ViewParts.h"

#include <fmt/format.h>

#include <utility>

void LevelSkinListElement::ManualStart(IUiMain* m, const SkinTable::Entry& e) {
  main = m;
  entry = e;
  request = RequestType::None;
  views::ReplaceClickListener(button, [this] { clicked = true; });
  UpdateDisplay();
}

// With a condition level of 5 the skin is locked at index 4 and open at 5.
bool LevelSkinListElement::Locked() const { return main && main->LevelIndex() < entry.ConditionLevel(); }

void LevelSkinListElement::UpdateDisplay() {
  const bool locked = Locked();
  if (button) button->interactable = !locked;
  views::SetActive(shadow, !locked);
  views::SetActive(text, locked);
  views::SetActive(lockIcon, locked);
  views::SetText(text, locked ? fmt::format("关卡.{0}", entry.ConditionLevel()) : std::string());
  if (thumbnail) thumbnail->sprite = views::SkinThumbnailSprite(entry.Thumbnail());
  // Refreshing the display also drops a click or request not yet served.
  request = RequestType::None;
  clicked = false;
}

void LevelSkinListElement::ManualUpdate(float) {
  // The exchange empties the latch, so one click makes one request.
  if (std::exchange(clicked, false)) request = RequestType::Select;
}
