#pragma once
// What the three main views share: the screen every level shows over the course, with the skin
// button, the switch between the normal and the long level sequence (locked below level 20), the
// retry button, the rewarded-advertisement offer with its timer, the level number or the coin
// counter, and the result widgets of the level's end. MainUIView, SimpleMainUIView and
// SimpleMainUIView2 differ in which of these they show and in how the coins earned at the end
// are shown; the differences are the virtual steps below.
//
// Clicks never act inside a button's callback: the callback latches a flag and the next
// ManualUpdate serves the flags in the fixed order reward, skin, long level, normal level, retry;
// presses of one button between two updates count once. The requests go to the game controller,
// which serves them in its level loop.
//
// The skin button opens a skin list, a separate view loaded over this one under the same root:
// with coins the coin list of the variant, without them the level list. The view keeps updating
// under the list, updates the list each frame while it is open (it closes itself) and reads the
// coins back from the saved data, since purchases spend them.
//
// The reward timer shows the time left of the rewarded effect as m:ss by the local clock. A clock
// set back would make the time left longer than the effect itself (and the hours would not be
// shown): the span shown is clamped to the effect's length.

#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/views/UIViewBase.h"
#include "ui/views/UIViewRoot.h"

#include <chrono>
#include <cstdint>
#include <string>

class IUiMain;
class Player;
class LevelProgressGauge;
class CoinSkinListUIView;
class LevelSkinListUIView;

class MainViewBase : public UIViewBase {
 public:
  static constexpr int32_t kLongLevelUnlockLevel = 20;

  engine::Ref<engine::ui::Button> skinButton;
  engine::Ref<engine::ui::Button> longLevelButton;
  engine::Ref<engine::ui::Button> normalLevelButton;
  engine::Ref<engine::ui::Button> retryButton;
  engine::Ref<engine::ui::Button> rewardButton;
  engine::Ref<engine::GameObject> levelCountRoot;
  engine::Ref<engine::ui::Text> levelCountText;
  engine::Ref<engine::GameObject> coinCountRoot;
  engine::Ref<engine::ui::Text> coinCountText;
  engine::Ref<engine::ui::Text> coinAdditiveCounterText;
  engine::Ref<engine::GameObject> longLevelButtonLock;
  engine::Ref<engine::ui::Text> longLevelUnlockLevelText;
  engine::Ref<engine::GameObject> rewardTimerRoot;
  engine::Ref<engine::ui::Text> rewardTimerText;
  engine::Ref<LevelProgressGauge> levelProgressGauge;

  template <class V>
  void Reflect(V& v) {
    v("skinButton", skinButton);
    v("longLevelButton", longLevelButton);
    v("normalLevelButton", normalLevelButton);
    v("retryButton", retryButton);
    v("rewardButton", rewardButton);
    v("levelCountRoot", levelCountRoot);
    v("levelCountText", levelCountText);
    v("coinCountRoot", coinCountRoot);
    v("coinCountText", coinCountText);
    v("coinAdditiveCounterText", coinAdditiveCounterText);
    v("longLevelButtonLock", longLevelButtonLock);
    v("longLevelUnlockLevelText", longLevelUnlockLevelText);
    v("rewardTimerRoot", rewardTimerRoot);
    v("rewardTimerText", rewardTimerText);
    v("levelProgressGauge", levelProgressGauge);
  }

  // Sets the view up for the level that is starting.
  void ManualStart(IUiMain* main);
  // Once per frame while the level runs; `player` may be null (a level without one).
  void ManualUpdate(float deltaTime, const Player* player, bool levelEnded);
  // Shows the coins earned at the end of a level (`progress`: share of the course reached).
  virtual void PlayCoinGetAnimation(float progress, int32_t coinsCount, bool isLongLevelSequence) = 0;
  // Adds coins to the counter at once.
  virtual void IncrementCoinCounter(int32_t additive);
  void UpdateRewardTimerText();

  // "m:ss" for the time left of a rewarded effect of length `effect`, "0:00" once it is over.
  static std::string RewardTimerText(std::chrono::seconds remaining, std::chrono::seconds effect);

  bool EnableCoin() const { return enableCoin; }
  int32_t CoinCount() const { return coinCount; }
  // Shows a balance set from outside the level (the debug menu's coin editor).
  void ShowCoinCount(int32_t coins);
  int32_t CoinAdditiveCount() const { return coinAdditiveCount; }

 protected:
  // Whether this view shows the coins, the level number, the skin and the sequence buttons at
  // all (MainUIView only with SimpleUiVersion 0 or less).
  virtual bool FullLayout() const = 0;
  virtual bool CoinCounterShownAtStart(bool enableCoin, bool skinsOpen) const = 0;
  virtual void StartWidgets() = 0;
  // Step 1 of the update: what the view hides once the man flies.
  virtual void UpdateFlight(bool controlStarted) = 0;
  // After the reward timer: the simple views' counting animation, then the widgets.
  virtual void UpdateWidgets(float deltaTime) = 0;
  // The skin button's latched click: the coin list with coins, else the level list.
  virtual void OpenSkinList();
  // Updates the open coin list; false when none is open.
  virtual bool UpdateCoinSkinList(float deltaTime);
  // Loads the list view T over this view and starts it; absent when its template is missing.
  template <class T>
  void OpenList(engine::Ref<T>& into) {
    UIViewRoot* root = main->GetUIViewRoot();
    T* list = root ? root->LoadUIView<T>() : nullptr;
    into = list;
    if (list) list->ManualStart(main);
  }
  void HideForFlight();
  void WriteCoinCount(int32_t shown);

  IUiMain* main = nullptr;
  bool enableCoin = false;
  bool enableReward = false;
  bool rewardButtonClicked = false;
  bool skinButtonClicked = false;
  bool longLevelButtonClicked = false;
  bool normalLevelButtonClicked = false;
  bool retryButtonClicked = false;
  float retryButtonVisibleCountdown = 0;
  int32_t coinCount = 0;
  int32_t coinAdditiveCount = 0;
  engine::Ref<CoinSkinListUIView> coinSkinListUIView;
  engine::Ref<LevelSkinListUIView> levelSkinListUIView;

 private:
  void ListenForClicks();
  void ServeClicks();
};
