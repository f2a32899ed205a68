#pragma once
// The main view of SimpleUiVersion 4: the full set of buttons whatever SimpleUiVersion says, the
// coin counter hidden until coins come in, and at the end of a level a count-up of the earned
// coins on the counter instead of stars or a coin flight (the long-level gauge feeds the same
// count-up). The buttons hide on the frame the man takes off, so that coins picked up in flight
// can show the counter again.
//
// The count-up waits `delay`, then rises over `seconds` (rounding ties to even) and commits the
// coins when it stops, also on a frame that lands exactly on its end. A count of 0 s shows the
// end value at once. Amounts asked for while a count runs join it, and it restarts from the
// committed values.

#include "ui/views/MainViewBase.h"

class SimpleMainUIView : public MainViewBase {
 public:
  static constexpr const char* kClassName = "SimpleMainUIView";

  template <class V>
  void Reflect(V& v) {
    MainViewBase::Reflect(v);
  }

  void PlayCoinGetAnimation(float progress, int32_t coinsCount, bool isLongLevelSequence) override;
  void IncrementCoinCounter(int32_t additive) override;
  void PlayCoinCounterIncrement(int32_t additive, float delay, float seconds);
  void UpdateCoinCounterIncrement(float deltaTime);

  int32_t TargetAdditiveCoinCount() const { return targetAdditiveCoinCount; }

 protected:
  bool FullLayout() const override { return true; }
  bool CoinCounterShownAtStart(bool, bool) const override { return false; }
  void StartWidgets() override;
  void UpdateFlight(bool controlStarted) override;
  void UpdateWidgets(float deltaTime) override;

 private:
  void WriteAdditive(int32_t shown);
  void Commit();

  bool prevPlayerControlStarted = false;
  bool startCoinCounterIncrement = false;
  int32_t targetAdditiveCoinCount = 0;
  float coinCountIncrementTime = 0;
  float coinCountIncrementDelay = 0;
  float coinCountIncrementSeconds = 0;
};
