/*
 * Chooses the coin list behind the skin button by SimpleUiVersion and updates the one that is
 * open; the returned true makes the base read the coins again.
 */
#include "ui/views/SimpleMainUIView2.h"

#include "services/AbTests.h"
#include "ui/views/CoinSkinListGridUIView.h"
#include "ui/views/CoinSkinListSimpleUIView.h"
#include "ui/views/IUiMain.h"

void SimpleMainUIView2::OpenSkinList() {
  // The level list stays with the base, which also updates it.
  if (!enableCoin) return MainViewBase::OpenSkinList();
  const int32_t simpleUi = main->GetAbTests().SimpleUiVersion();
  if (simpleUi > 5)
    OpenList(coinSkinListGridUIView);
  else if (simpleUi == 5)
    OpenList(coinSkinListSimpleUIView);
}

bool SimpleMainUIView2::UpdateCoinSkinList(float deltaTime) {
  if (coinSkinListSimpleUIView) {
    coinSkinListSimpleUIView->ManualUpdate(deltaTime);
    return true;
  }
  if (coinSkinListGridUIView) {
    coinSkinListGridUIView->ManualUpdate(deltaTime);
    return true;
  }
  return false;
}
