/*
 * Runs the steps the main views have in common and leaves their differences to virtual calls.
 * ManualStart turns the variant numbers into enableCoin and enableReward, decides from them and
 * the level index what is shown, hooks up the buttons and ends with StartWidgets. ManualUpdate
 * then takes a fixed order: flight step, retry button, latched clicks, skin list and coin text,
 * timer, widgets. coinCount is the shared balance behind the counter text, and it is read again
 * from the user data while a coin list is open.
 */
#include "ui/views/MainViewBase.h"

#include "data/UserData.h"
#include "player/Player.h"
#include "services/AbTests.h"
#include "ui/views/CoinSkinListUIView.h"
#include "ui/views/IUiMain.h"
#include "ui/views/LevelProgressGauge.h"
#include "ui/views/LevelSkinListUIView.h"
#include "ui/views/ViewParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

using views::SetActive;
using views::SetText;

void MainViewBase::ManualStart(IUiMain* m) {
  main = m;
  const AbTests& ab = main->GetAbTests();
  const int32_t levelIndex = main->LevelIndex();
  const bool full = FullLayout();
  // A view without the full layout counts as one without coins even when CoinVersion is above 0,
  // so the later steps can test enableCoin alone.
  enableCoin = full && ab.CoinVersion() > 0;
  const bool skinsOpen = full && levelIndex >= ab.SkinOpenLevel();

  SetActive(levelCountRoot, full && !enableCoin && ab.LevelCounterUIVersion() > 0 && levelIndex > 0);
  SetActive(coinCountRoot, CoinCounterShownAtStart(enableCoin, skinsOpen));
  SetActive(coinAdditiveCounterText, false);

  if (enableCoin) {
    coinCount = main->GetUserData().Coins();
    WriteCoinCount(coinCount);
  } else {
    // Both indices count from 0 and are shown from 1, so index 4 reads as level 5.
    const int32_t number = main->LongLevelSequence() ? main->LongLevelIndex() + 1 : levelIndex + 1;
    SetText(levelCountText, fmt::format("关卡\n{0}", number));
  }

  enableReward = ab.RewardVersion() > 0;
  // Readiness is asked once: an advertisement that becomes ready later waits for the next level.
  SetActive(rewardButton, enableReward && !main->EnableRewardedEffectAtLevelStart() && main->RewardedReady());
  SetActive(rewardTimerRoot, enableReward && main->EnableRewardedEffectAtLevelStart());
  UpdateRewardTimerText();

  // The timer root must be set before this line: the skin button gives way to a timer that is
  // active in the hierarchy.
  SetActive(skinButton, skinsOpen && !views::ActiveInHierarchy(rewardTimerRoot));
  SetActive(longLevelButton, skinsOpen && !main->LongLevelSequence());
  SetActive(normalLevelButton, skinsOpen && main->LongLevelSequence());

  SetText(longLevelUnlockLevelText, fmt::format("{0}", kLongLevelUnlockLevel));
  // Level index 19 is still locked, 20 is open.
  SetActive(longLevelButtonLock, levelIndex < kLongLevelUnlockLevel);
  // A locked button stays in sight but cannot be pressed.
  if (longLevelButton) longLevelButton->interactable = levelIndex >= kLongLevelUnlockLevel;

  ListenForClicks();
  StartWidgets();
}

void MainViewBase::ListenForClicks() {
  // Clearing first keeps one listener per button when the view is started again. The lambda's
  // `flag` refers to the member passed in, so it stays valid after `latch` returns, but only as
  // long as this view lives.
  auto latch = [](const engine::Ref<engine::ui::Button>& button, bool& flag) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&flag] { flag = true; });
  };
  latch(rewardButton, rewardButtonClicked);
  latch(skinButton, skinButtonClicked);
  latch(longLevelButton, longLevelButtonClicked);
  latch(normalLevelButton, normalLevelButtonClicked);
  latch(retryButton, retryButtonClicked);
}

void MainViewBase::HideForFlight() {
  SetActive(skinButton, false);
  SetActive(longLevelButton, false);
  SetActive(normalLevelButton, false);
  SetActive(levelCountRoot, false);
  // With RewardVersion 1 the offer stays during the flight.
  if (main->GetAbTests().RewardVersion() > 1) {
    SetActive(rewardButton, false);
    SetActive(rewardTimerRoot, false);
  }
}

void MainViewBase::ManualUpdate(float deltaTime, const Player* player, bool levelEnded) {
  // The steps below use main unchecked, so nothing runs before ManualStart.
  if (!main) return;
  UpdateFlight(player && player->ControlStarted());

  // Each grounded frame refills the countdown. With frames of 0.25 s the first three in flight
  // leave 0.75, 0.5 and 0.25 and show the button; the fourth reaches 0 and hides it.
  if (player && player->IsGrounding())
    retryButtonVisibleCountdown = 1.0f;
  else if (retryButtonVisibleCountdown > 0)
    retryButtonVisibleCountdown -= deltaTime;
  SetActive(retryButton, retryButtonVisibleCountdown > 0 && !levelEnded);

  // Served before the lists, so a list opened by this click gets its first update in the same
  // frame.
  ServeClicks();
  if (enableCoin) {
    if (UpdateCoinSkinList(deltaTime)) coinCount = main->GetUserData().Coins();
    // Written every frame; the count-up of SimpleMainUIView runs later, in UpdateWidgets, so its
    // intermediate value replaces this text.
    WriteCoinCount(coinCount);
  } else if (levelSkinListUIView) {
    levelSkinListUIView->ManualUpdate(deltaTime);
  }
  UpdateRewardTimerText();
  UpdateWidgets(deltaTime);
}

void MainViewBase::ServeClicks() {
  // The flag is cleared before its request runs, so one press gives one request.
  auto take = [](bool& flag) { return std::exchange(flag, false); };
  if (take(rewardButtonClicked)) main->PlayRewardAds();
  if (take(skinButtonClicked)) OpenSkinList();
  if (take(longLevelButtonClicked)) main->ChangeToLongLevelSequence();
  if (take(normalLevelButtonClicked)) main->ChangeToNormalLevelSequence();
  if (take(retryButtonClicked)) main->RetryLevel();
}

void MainViewBase::OpenSkinList() {
  if (enableCoin)
    OpenList(coinSkinListUIView);
  else
    OpenList(levelSkinListUIView);
}

bool MainViewBase::UpdateCoinSkinList(float deltaTime) {
  if (!coinSkinListUIView) return false;
  coinSkinListUIView->ManualUpdate(deltaTime);
  return true;
}

void MainViewBase::WriteCoinCount(int32_t shown) { SetText(coinCountText, fmt::format("{0}", shown)); }

void MainViewBase::ShowCoinCount(int32_t coins) {
  coinCount = coins;
  if (enableCoin) WriteCoinCount(coinCount);
}

void MainViewBase::IncrementCoinCounter(int32_t additive) {
  coinCount += additive;
  WriteCoinCount(coinCount);
  // From CoinVersion 4 on the sum of the additions is shown too: starting from 0, calls with 10
  // and then 5 show "+10" and "+15".
  if (main && main->GetAbTests().CoinVersion() >= 4) {
    coinAdditiveCount += additive;
    SetActive(coinAdditiveCounterText, true);
    SetText(coinAdditiveCounterText, fmt::format("+{0}", coinAdditiveCount));
  }
}

std::string MainViewBase::RewardTimerText(std::chrono::seconds remaining, std::chrono::seconds effect) {
  if (remaining <= std::chrono::seconds(0)) return "0:00";
  // With an effect of 600 s, 125 s left gives "2:05", while 4000 s left is cut to 600 and gives
  // "10:00".
  remaining = std::min(remaining, effect);
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining) % 60;
  const auto seconds = remaining % 60;
  return fmt::format("{0:d}:{1:02d}", minutes.count(), seconds.count());
}

void MainViewBase::UpdateRewardTimerText() {
  if (!enableReward || !main || !main->EnableRewardedEffectAtLevelStart()) return;
  const UserData& data = main->GetUserData();
  // Rounds down, so 59.9 s left shows "0:59" and the last part of a second already shows "0:00".
  const auto remaining = std::chrono::floor<std::chrono::seconds>(data.RewardedEffectEndTime() - UserData::LocalNow());
  SetText(rewardTimerText,
          RewardTimerText(remaining, std::chrono::duration_cast<std::chrono::seconds>(UserData::kRewardedEffectDuration)));
}
