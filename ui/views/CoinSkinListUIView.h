#pragma once
// The coin skin list of MainUIView and SimpleMainUIView: one snapping row of CoinSkinListElement
// (the picture is the face of the skin's button; no mark of the skin in use).

#include "ui/views/CoinSkinListElement.h"
#include "ui/views/CoinSkinListView.h"

class CoinSkinListUIView : public CoinSkinListView<CoinSkinListElement> {
 public:
  static constexpr const char* kClassName = "CoinSkinListUIView";

  template <class V>
  void Reflect(V& v) {
    CoinSkinListView::Reflect(v);
  }
};
