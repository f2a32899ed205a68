#pragma once
// The coin skin list of SimpleMainUIView2 with SimpleUiVersion 5: one snapping row of
// CoinSkinListSimpleElement, the skin in use marked.

#include "ui/views/CoinSkinListSimpleElement.h"
#include "ui/views/CoinSkinListView.h"

class CoinSkinListSimpleUIView : public CoinSkinListView<CoinSkinListSimpleElement> {
 public:
  static constexpr const char* kClassName = "CoinSkinListSimpleUIView";

  template <class V>
  void Reflect(V& v) {
    CoinSkinListView::Reflect(v);
  }
};
