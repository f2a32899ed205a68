#pragma once
// The main view of SimpleUiVersion 5 and above: SimpleMainUIView with another skin list behind
// its skin button (the simple coin list at 5, the grid above 5). Its template wires its gauge
// to itself as the second simple owner.

#include "ui/views/SimpleMainUIView.h"

class CoinSkinListSimpleUIView;
class CoinSkinListGridUIView;

class SimpleMainUIView2 : public SimpleMainUIView {
 public:
  static constexpr const char* kClassName = "SimpleMainUIView2";

  template <class V>
  void Reflect(V& v) {
    SimpleMainUIView::Reflect(v);
  }

 protected:
  void OpenSkinList() override;
  bool UpdateCoinSkinList(float deltaTime) override;

 private:
  engine::Ref<CoinSkinListSimpleUIView> coinSkinListSimpleUIView;
  engine::Ref<CoinSkinListGridUIView> coinSkinListGridUIView;
};
