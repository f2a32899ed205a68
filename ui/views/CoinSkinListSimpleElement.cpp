/*
 * Draws one skin from two independent inputs: the look from ShowState drives shadow, greying and
 * price colours, while the caller's flag alone drives the selection mark.
 */
#include "ui/views/CoinSkinListSimpleElement.h"

#include "ui/views/IUiMain.h"
#include "ui/views/SkinThumbnail.h"
#include "ui/views/ViewParts.h"

void CoinSkinListSimpleElement::StartThumbnails() {
  if (thumbnail) thumbnail->MaterialInstance();
  UpdateDisplay(main->PlayerTemplateId() == entry.PlayerTemplateId());
}

void CoinSkinListSimpleElement::UpdateDisplay(bool selected) {
  const Look look = ShowState();
  views::SetActive(shadow, look == Look::Owned);
  views::SetActive(selectedMark, selected);
  if (thumbnail) thumbnail->sprite = views::SkinThumbnailSprite(entry.Thumbnail());
  SetGrayScale(thumbnail, look == Look::TooExpensive ? disabledThumbnailGrayscale : enabledThumbnailGrayscale);
  // The coin icon shares the price text's colours so both change together; like the price, it is
  // left untouched for an owned skin.
  if (purchaseCoinIcon && look != Look::Owned)
    purchaseCoinIcon->color = look == Look::Affordable ? enabledPurchasePriceTextColor : disabledPurchasePriceTextColor;
  EndDisplay();
}
