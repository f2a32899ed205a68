/*
 * Fills one picker entry with its picture and its locked or open look, and passes its index on
 * when pressed.
 */
#include "ui/views/SkinTableElement.h"

#include "ui/views/ViewParts.h"

#include <fmt/format.h>

void SkinTableElement::ManualStart(int32_t index, std::shared_ptr<engine::ui::Sprite> thumbnailSprite,
                                   int32_t conditionLevelValue, bool locked, std::function<void(int32_t)> onClick) {
  if (thumbnail) {
    thumbnail->sprite = std::move(thumbnailSprite);
    thumbnail->color = locked ? lockedColor : engine::Color(1, 1, 1, 1);
  }
  views::SetText(conditionLevel, fmt::format("关卡.{0}", conditionLevelValue));
  views::SetActive(conditionLevel, locked);
  views::SetActive(lockIcon, locked);
  views::SetActive(shadow, !locked);
  if (button) {
    button->onClick.RemoveAllListeners();
    // The listener keeps its own copies of the callback and the index; an empty callback is not
    // added, since calling it would throw.
    if (onClick) button->onClick.AddListener([onClick, index] { onClick(index); });
  }
}
