/*
 * Starts and updates the coin and result widgets, each of them optional, and picks the one that
 * presents a level's result. StartWidgets belongs before PlayCoinGetAnimation, because starting
 * the gauge or the stars hides them and cancels their playback.
 */
#include "ui/views/MainUIView.h"

#include "services/AbTests.h"
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/IUiMain.h"
#include "ui/views/LevelEvalStars.h"
#include "ui/views/LevelProgressGauge.h"

bool MainUIView::FullLayout() const { return main->GetAbTests().SimpleUiVersion() <= 0; }

void MainUIView::StartWidgets() {
  if (levelProgressGauge) levelProgressGauge->ManualStart(main->LevelProgressCheckPoints());
  if (levelEvalStars) levelEvalStars->ManualStart();
  if (coinGetUiAnimation) coinGetUiAnimation->ManualStart();
}

void MainUIView::UpdateFlight(bool controlStarted) {
  if (controlStarted) HideForFlight();
}

// The coin flight comes last, so one launched by the gauge or the stars in this frame can already
// move in it.
void MainUIView::UpdateWidgets(float deltaTime) {
  if (levelProgressGauge) levelProgressGauge->ManualUpdate(deltaTime);
  if (levelEvalStars) levelEvalStars->ManualUpdate(deltaTime);
  if (coinGetUiAnimation) coinGetUiAnimation->ManualUpdate(deltaTime, this);
}

// In the long sequence coinsCount is not used: the gauge pays the amounts of its check points.
// Otherwise a CoinVersion of 5 or more plays the stars, and a lower one sends the coins flying
// directly from this view's position.
void MainUIView::PlayCoinGetAnimation(float progress, int32_t coinsCount, bool isLongLevelSequence) {
  if (isLongLevelSequence) {
    if (levelProgressGauge) levelProgressGauge->Play(progress, 0.5f);
  } else if (main->GetAbTests().CoinVersion() >= 5) {
    if (levelEvalStars) levelEvalStars->Play(progress, coinsCount);
  } else if (coinGetUiAnimation) {
    coinGetUiAnimation->Play(coinsCount, 1, transform()->Position(), 0.5f, nullptr);
  }
}
