/*
 * Takes one skin entry from click to request and from player data to look. Button listeners only
 * set flags, ManualUpdate consumes them into the request, and the request waits for its reader.
 * Derived classes build their display between ShowState, which picks the look, and EndDisplay,
 * which drops whatever click or request was pending.
 */
#include "ui/views/CoinSkinElementBase.h"

#include "data/UserData.h"
#include "ui/views/IUiMain.h"
#include "ui/views/ViewParts.h"

#include <fmt/format.h>

#include <utility>

void CoinSkinElementBase::ManualStart(IUiMain* m, const SkinTable::Entry& e) {
  main = m;
  entry = e;
  request = RequestType::None;
  views::ReplaceClickListener(purchaseButton, [this] { purchaseButtonClicked = true; });
  views::ReplaceClickListener(selectButton, [this] { selectButtonClicked = true; });
  // Must come last: the derived start refreshes the display at once, and that reads main and
  // entry.
  StartThumbnails();
}

void CoinSkinElementBase::ManualUpdate(float) {
  if (std::exchange(purchaseButtonClicked, false)) request = RequestType::Purchase;
  if (std::exchange(selectButtonClicked, false)) request = RequestType::Select;
}

CoinSkinElementBase::Look CoinSkinElementBase::ShowState() {
  const UserData& data = main->GetUserData();
  // Ownership is tested first, so an owned skin stays owned whatever the coins. At a price of 500,
  // exactly 500 coins are affordable and 499 are not.
  look = data.IsUnlockedSkin(entry.PlayerTemplateId()) ? Look::Owned
         : data.Coins() >= entry.Price()               ? Look::Affordable
                                                       : Look::TooExpensive;
  const bool owned = look == Look::Owned;
  views::SetActive(purchaseButton, !owned);
  views::SetActive(selectButton, owned);
  if (!owned) {
    const bool affordable = look == Look::Affordable;
    // The button's target graphic need not be an Image; the cast then gives null and the sprite
    // swap is skipped.
    if (purchaseButton)
      if (auto* face = dynamic_cast<engine::ui::Image*>(purchaseButton->TargetGraphic()))
        face->sprite = affordable ? enabledPurchaseButtonSprite : disabledPurchaseButtonSprite;
    views::SetText(purchasePriceText, fmt::format("{0}", entry.Price()));
    if (purchasePriceText)
      purchasePriceText->color = affordable ? enabledPurchasePriceTextColor : disabledPurchasePriceTextColor;
  }
  return look;
}

void CoinSkinElementBase::EndDisplay() {
  request = RequestType::None;
  purchaseButtonClicked = false;
  selectButtonClicked = false;
}

void CoinSkinElementBase::SetGrayScale(const engine::Ref<engine::ui::Image>& image, float amount) {
  if (image) image->MaterialInstance().SetFloat(kGrayScale, amount);
}

engine::Vector2 CoinSkinElementBase::AnchoredPosition() const {
  return rectTransform ? rectTransform->anchoredPosition() : engine::Vector2(0.0f);
}

engine::Vector2 CoinSkinElementBase::SizeDelta() const {
  return rectTransform ? rectTransform->sizeDelta() : engine::Vector2(0.0f);
}
