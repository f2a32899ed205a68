#pragma once
// One skin of the coin list of the full main views: the skin's picture is the face of its
// button. A skin not owned shows the purchase button (green while affordable, grey with a greyed
// picture while not) with its price; an owned one the select button, a white card. There is no
// mark of the skin in use. The purchase picture is greyed through its own material copy.

#include "ui/views/CoinSkinElementBase.h"

class CoinSkinListElement : public CoinSkinElementBase {
 public:
  engine::Ref<engine::ui::Image> purchaseThumbnail;
  engine::Ref<engine::ui::Image> selectThumbnail;
  float enabledPurchaseThumbnailGrayscale = 0;
  float disabledPurchaseThumbnailGrayscale = 0.85f;

  template <class V>
  void Reflect(V& v) {
    CoinSkinElementBase::Reflect(v);
    v("purchaseThumbnail", purchaseThumbnail);
    v("selectThumbnail", selectThumbnail);
    v("enabledPurchaseThumbnailGrayscale", enabledPurchaseThumbnailGrayscale);
    v("disabledPurchaseThumbnailGrayscale", disabledPurchaseThumbnailGrayscale);
  }

  void UpdateDisplay();

 protected:
  void StartThumbnails() override;
};
