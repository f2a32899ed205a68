#pragma once
// What the two coin-list elements share: one skin of the skin table, bought with its purchase
// button (the price times the coin economy's multiplier, in the enabled look while the player can
// afford it and the disabled look while not) and chosen with its select button once owned. Clicks
// are latched and turned into the element's Request in its update; the list serves the request.
//
// A request is served once. The list clears it when it has acted on it, whatever the answer:
// otherwise a purchase refused for want of coins would wait in the element and go through by
// itself when the end-of-level payout lands while the list is open, spending coins without a tap.

#include "data/SkinTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <memory>

class IUiMain;

class CoinSkinElementBase : public engine::Component {
 public:
  enum class RequestType : int32_t { None = 0, Purchase = 1, Select = 2 };
  // How the element shows its skin.
  enum class Look { Owned, Affordable, TooExpensive };

  static constexpr const char* kGrayScale = "_GrayScale";

  engine::Ref<engine::ui::RectTransform> rectTransform;
  engine::Ref<engine::ui::Button> purchaseButton;
  engine::Ref<engine::ui::Text> purchasePriceText;
  engine::Ref<engine::ui::Button> selectButton;
  std::shared_ptr<engine::ui::Sprite> enabledPurchaseButtonSprite;
  engine::Color enabledPurchasePriceTextColor{1, 1, 1, 1};
  std::shared_ptr<engine::ui::Sprite> disabledPurchaseButtonSprite;
  engine::Color disabledPurchasePriceTextColor{1, 1, 1, 1};

  template <class V>
  void Reflect(V& v) {
    v("rectTransform", rectTransform);
    v("purchaseButton", purchaseButton);
    v("purchasePriceText", purchasePriceText);
    v("selectButton", selectButton);
    v("enabledPurchaseButtonSprite", enabledPurchaseButtonSprite);
    v("enabledPurchasePriceTextColor", enabledPurchasePriceTextColor);
    v("disabledPurchaseButtonSprite", disabledPurchaseButtonSprite);
    v("disabledPurchasePriceTextColor", disabledPurchasePriceTextColor);
  }

  void ManualStart(IUiMain* main, const SkinTable::Entry& entry);
  // Turns the latched clicks into the request (a select wins over a purchase in one frame).
  void ManualUpdate(float deltaTime);
  // The list has acted on the request.
  void ClearRequest() { request = RequestType::None; }

  RequestType Request() const { return request; }
  const SkinTable::Entry& Entry() const { return entry; }
  Look CurrentLook() const { return look; }
  engine::Vector2 AnchoredPosition() const;
  engine::Vector2 SizeDelta() const;

 protected:
  // The element's own material copies (never saved), made once at start.
  virtual void StartThumbnails() = 0;
  // The look by ownership and coins; shows the purchase or the select button and the price.
  Look ShowState();
  // Ends every display refresh: no request, no latched click.
  void EndDisplay();
  static void SetGrayScale(const engine::Ref<engine::ui::Image>& image, float amount);

  IUiMain* main = nullptr;
  SkinTable::Entry entry;

 private:
  RequestType request = RequestType::None;
  Look look = Look::Affordable;
  bool purchaseButtonClicked = false;
  bool selectButtonClicked = false;
};
