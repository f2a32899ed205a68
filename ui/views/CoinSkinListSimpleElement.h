#pragma once
// One skin of the simple coin list and of the grid: the skin's picture over its shadow, the gold
// frame of the skin in use, and below it either the purchase button (price with a coin, green
// while affordable, grey and with a greyed picture while not) or, once owned, the select button.
// The picture is greyed through its own copy of its material ("_GrayScale"), so the other
// elements keep their colours.

#include "ui/views/CoinSkinElementBase.h"

class CoinSkinListSimpleElement : public CoinSkinElementBase {
 public:
  engine::Ref<engine::ui::Image> thumbnail;
  engine::Ref<engine::ui::Image> shadow;
  engine::Ref<engine::ui::Image> selectedMark;
  engine::Ref<engine::ui::Image> purchaseCoinIcon;
  float enabledThumbnailGrayscale = 0;
  float disabledThumbnailGrayscale = 0.85f;

  template <class V>
  void Reflect(V& v) {
    CoinSkinElementBase::Reflect(v);
    v("thumbnail", thumbnail);
    v("shadow", shadow);
    v("selectedMark", selectedMark);
    v("purchaseCoinIcon", purchaseCoinIcon);
    v("enabledThumbnailGrayscale", enabledThumbnailGrayscale);
    v("disabledThumbnailGrayscale", disabledThumbnailGrayscale);
  }

  // `selected`: the skin is the one in use.
  void UpdateDisplay(bool selected);

 protected:
  void StartThumbnails() override;
};
