#pragma once
// The main view of SimpleUiVersion 3 or less. With SimpleUiVersion 0 or less it is the full
// screen: coin counter (or level number without coins), skin and sequence buttons, and at the
// end of a level the star evaluation (CoinVersion 5 or more) or the coin flight into the counter;
// with 1, 2 or 3 it keeps only the retry and reward offers and the result widgets. While the man
// flies it keeps the buttons and the level number hidden.

#include "ui/views/MainViewBase.h"

class CoinGetUiAnimation;
class LevelEvalStars;

class MainUIView : public MainViewBase {
 public:
  static constexpr const char* kClassName = "MainUIView";

  engine::Ref<CoinGetUiAnimation> coinGetUiAnimation;
  engine::Ref<LevelEvalStars> levelEvalStars;

  template <class V>
  void Reflect(V& v) {
    MainViewBase::Reflect(v);
    v("coinGetUiAnimation", coinGetUiAnimation);
    v("levelEvalStars", levelEvalStars);
  }

  void PlayCoinGetAnimation(float progress, int32_t coinsCount, bool isLongLevelSequence) override;

 protected:
  bool FullLayout() const override;
  bool CoinCounterShownAtStart(bool coins, bool skinsOpen) const override { return coins && skinsOpen; }
  void StartWidgets() override;
  void UpdateFlight(bool controlStarted) override;
  void UpdateWidgets(float deltaTime) override;
};
