/*
 * Counts earned coins up on the counter over several frames and hides the buttons at take-off.
 * PlayCoinCounterIncrement adds to targetAdditiveCoinCount and restarts the clock; UpdateWidgets
 * advances it, showing coinCount plus a growing share of the target. Until Commit moves the target
 * over, coinCount still holds the old balance.
 */
#include "ui/views/SimpleMainUIView.h"

#include "services/AbTests.h"
#include "ui/views/IUiMain.h"
#include "ui/views/LevelProgressGauge.h"
#include "ui/views/ViewParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

void SimpleMainUIView::StartWidgets() {
  if (levelProgressGauge) levelProgressGauge->ManualStart(main->LevelProgressCheckPoints());
}

void SimpleMainUIView::UpdateFlight(bool controlStarted) {
  if (controlStarted && !prevPlayerControlStarted) {
    HideForFlight();
    views::SetActive(coinCountRoot, false);
  }
  prevPlayerControlStarted = controlStarted;
}

void SimpleMainUIView::UpdateWidgets(float deltaTime) {
  UpdateCoinCounterIncrement(deltaTime);
  if (levelProgressGauge) levelProgressGauge->ManualUpdate(deltaTime);
}

void SimpleMainUIView::PlayCoinGetAnimation(float progress, int32_t coinsCount, bool isLongLevelSequence) {
  if (isLongLevelSequence) {
    if (levelProgressGauge) levelProgressGauge->Play(progress, 0.5f);
  } else {
    PlayCoinCounterIncrement(coinsCount, 0.5f, 0.4f);
  }
}

void SimpleMainUIView::IncrementCoinCounter(int32_t additive) {
  views::SetActive(coinCountRoot, true);
  MainViewBase::IncrementCoinCounter(additive);
}

void SimpleMainUIView::WriteAdditive(int32_t shown) {
  views::SetText(coinAdditiveCounterText, fmt::format("+{0}", shown));
}

void SimpleMainUIView::PlayCoinCounterIncrement(int32_t additive, float delay, float seconds) {
  startCoinCounterIncrement = true;
  // Asking for 5 while 10 are still counting makes the target 15, counted again from the start
  // after the new delay.
  targetAdditiveCoinCount += additive;
  coinCountIncrementTime = 0;
  coinCountIncrementDelay = delay;
  coinCountIncrementSeconds = seconds;
  views::SetActive(coinCountRoot, targetAdditiveCoinCount > 0);
  WriteCoinCount(coinCount);
  WriteAdditive(coinAdditiveCount);
}

void SimpleMainUIView::Commit() {
  coinCount += targetAdditiveCoinCount;
  coinAdditiveCount += targetAdditiveCoinCount;
  // Emptying the target is what ends the count: startCoinCounterIncrement stays set, and the
  // update returns early while the target is below 1. It also keeps the same coins from being
  // added twice.
  targetAdditiveCoinCount = 0;
}

void SimpleMainUIView::UpdateCoinCounterIncrement(float deltaTime) {
  if (!startCoinCounterIncrement || targetAdditiveCoinCount < 1) return;
  if (coinCountIncrementTime < coinCountIncrementDelay) {
    // The frame that crosses the delay only adds its time; the excess counts towards the rise from
    // the next frame on.
    coinCountIncrementTime += deltaTime;
    return;
  }
  const float end = coinCountIncrementDelay + coinCountIncrementSeconds;
  // Reached when the wait alone has passed the end, as with a 1 s frame over a 0.5 s delay and a
  // 0.4 s count, or when both are 0.
  if (coinCountIncrementTime >= end) {
    // The count has stopped: its coins belong to the counter now.
    Commit();
    WriteCoinCount(coinCount);
    WriteAdditive(coinAdditiveCount);
    return;
  }
  coinCountIncrementTime += deltaTime;
  const float r =
      coinCountIncrementSeconds > 0
          ? std::clamp((coinCountIncrementTime - coinCountIncrementDelay) / coinCountIncrementSeconds, 0.0f, 1.0f)
          : 1.0f;
  // The default rounding mode rounds ties to even (2.5 gives 2, 3.5 gives 4).
  const auto k = static_cast<int32_t>(std::nearbyint(r * static_cast<float>(targetAdditiveCoinCount)));
  // With a delay of 0.5 s, a count of 0.4 s and a target of 10, time 0.7 gives r = 0.5 and k = 5,
  // so a balance of 100 shows 105.
  WriteCoinCount(coinCount + k);
  if (main->GetAbTests().CoinVersion() >= 4) {
    WriteAdditive(coinAdditiveCount + k);
    views::SetActive(coinAdditiveCounterText, true);
  }
  // The text already shows the full target here, so the commit changes no visible number.
  if (coinCountIncrementTime >= end) Commit();
}
