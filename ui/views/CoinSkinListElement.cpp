/*
 * Makes the purchase picture's own material before the first refresh, so greying has a private
 * copy to write to. A refresh sets the sprite only on the picture belonging to the current look.
 */
#include "ui/views/CoinSkinListElement.h"

#include "ui/views/SkinThumbnail.h"

void CoinSkinListElement::StartThumbnails() {
  if (purchaseThumbnail) purchaseThumbnail->MaterialInstance();
  UpdateDisplay();
}

void CoinSkinListElement::UpdateDisplay() {
  const Look look = ShowState();
  auto sprite = views::SkinThumbnailSprite(entry.Thumbnail());
  if (look == Look::Owned) {
    if (selectThumbnail) selectThumbnail->sprite = sprite;
  } else {
    if (purchaseThumbnail) purchaseThumbnail->sprite = sprite;
    SetGrayScale(purchaseThumbnail,
                 look == Look::TooExpensive ? disabledPurchaseThumbnailGrayscale : enabledPurchaseThumbnailGrayscale);
  }
  EndDisplay();
}
