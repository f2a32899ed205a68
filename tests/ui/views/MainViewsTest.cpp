// The main views on the shipped templates: what each shows at the start of a level, what it
// hides in flight, the retry countdown, the latched clicks, the reward timer, the coin counter and
// the simple views' count-up.
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "ui/MultiPointerInputModule.h"
#include "ui/views/MainUIView.h"
#include "ui/views/SimpleMainUIView2.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Ab = std::vector<std::pair<std::string, std::string>>;

class MainViewsTest : public viewtest::ViewFixture {};

TEST_F(MainViewsTest, StartShowsWhatTheVariantAndTheLevelAllow) {
  struct Case {
    const char* what;
    Ab ab;
    int32_t levelIndex;
    bool longSequence;
    bool simple;
    bool levelCount, coinCount, skin, longButton, normalButton, lock, longInteractable;
    const char* levelText;
  } cases[] = {
      {"full, no coins, second level: the number shows 2", {{"SimpleUi", "0"}, {"Coin", "0"}, {"LevelCounterUI", "1"}},
       1, false, false, true, false, true, true, false, true, false, "关卡\n2"},
      {"full, no coins, first level: no number", {{"SimpleUi", "0"}, {"Coin", "0"}}, 0, false, false, false, false, true,
       true, false, true, false, "关卡\n1"},
      {"level counter switched off", {{"SimpleUi", "0"}, {"Coin", "0"}, {"LevelCounterUI", "0"}}, 5, false, false, false,
       false, true, true, false, true, false, "关卡\n6"},
      {"coins: counter instead of the number", {{"SimpleUi", "0"}, {"Coin", "6"}}, 3, false, false, false, true, true, true,
       false, true, false, nullptr},
      {"level 19: locked", {{"SimpleUi", "0"}, {"Coin", "0"}}, 19, false, false, true, false, true, true, false, true,
       false, "关卡\n20"},
      {"level 20: open", {{"SimpleUi", "0"}, {"Coin", "0"}}, 20, false, false, true, false, true, true, false, false, true,
       "关卡\n21"},
      {"a long level shows its own number, the lock follows the normal index", {{"SimpleUi", "0"}, {"Coin", "0"}}, 19,
       true, false, true, false, true, false, true, true, false, "关卡\n3"},
      {"below SkinOpenLevel: no skin or sequence buttons, no counter", {{"SimpleUi", "0"}, {"Coin", "6"}, {"SkinOpenLevel", "5"}},
       4, false, false, false, false, false, false, false, true, false, nullptr},
      {"SimpleUi 2: neither coins, number, skin nor sequence buttons", {{"SimpleUi", "2"}, {"Coin", "6"}}, 7, false, false,
       false, false, false, false, false, true, false, "关卡\n8"},
      {"simple view: buttons whatever, counter hidden at start", {{"SimpleUi", "4"}, {"Coin", "6"}}, 21, false, true, false,
       false, true, true, false, false, true, nullptr},
      {"simple view without coins shows the number", {{"SimpleUi", "4"}, {"Coin", "0"}}, 2, false, true, true, false, true,
       true, false, true, false, "关卡\n3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    main.levelIndex = c.levelIndex;
    main.longLevelIndex = 2;
    main.longLevelSequence = c.longSequence;
    main.userData.coins = 37;
    MainViewBase* view = c.simple ? static_cast<MainViewBase*>(Open<SimpleMainUIView>(c.ab))
                                  : static_cast<MainViewBase*>(Open<MainUIView>(c.ab));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shown(view->levelCountRoot.Get()), c.levelCount);
    EXPECT_EQ(Shown(view->coinCountRoot.Get()), c.coinCount);
    EXPECT_FALSE(Shown(view->coinAdditiveCounterText.Get()));
    EXPECT_EQ(Shown(view->skinButton.Get()), c.skin);
    EXPECT_EQ(Shown(view->longLevelButton.Get()), c.longButton);
    EXPECT_EQ(Shown(view->normalLevelButton.Get()), c.normalButton);
    EXPECT_EQ(view->longLevelButtonLock->ActiveSelf(), c.lock);
    EXPECT_EQ(view->longLevelButton->interactable, c.longInteractable);
    EXPECT_EQ(view->longLevelUnlockLevelText->text, "20");
    if (c.levelText) { EXPECT_EQ(view->levelCountText->text, c.levelText); }
    if (view->EnableCoin()) { EXPECT_EQ(view->coinCountText->text, "37"); }
    root->CloseAllViews();
    RunFrames(1);
  }
}

TEST_F(MainViewsTest, FlightHidesTheButtonsAndTheRetryButtonFollowsTheGround) {
  main.levelIndex = 3;
  auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "0"}});
  ASSERT_NE(view, nullptr);
  control->IsGrounding = true;
  view->ManualUpdate(0.1f, player, false);
  EXPECT_TRUE(Shown(view->retryButton.Get()));
  EXPECT_TRUE(Shown(view->skinButton.Get()));

  // Take-off: the buttons and the number go; the retry button stays for one second.
  control->IsGrounding = false;
  control->ControlStarted = true;
  view->ManualUpdate(0.5f, player, false);
  EXPECT_FALSE(Shown(view->skinButton.Get()));
  EXPECT_FALSE(Shown(view->longLevelButton.Get()));
  EXPECT_FALSE(Shown(view->levelCountRoot.Get()));
  EXPECT_TRUE(Shown(view->retryButton.Get()));
  view->ManualUpdate(0.4f, player, false);
  EXPECT_TRUE(Shown(view->retryButton.Get()));
  view->ManualUpdate(0.2f, player, false);
  EXPECT_FALSE(Shown(view->retryButton.Get()));

  // Back on the ground after the level ended: no retry button.
  control->IsGrounding = true;
  view->ManualUpdate(0.1f, player, true);
  EXPECT_FALSE(Shown(view->retryButton.Get()));
  // A level without a player runs the view too.
  view->ManualUpdate(0.1f, nullptr, false);
}

TEST_F(MainViewsTest, ClicksAreServedOnTheNextUpdateInAFixedOrderAndOnce) {
  main.levelIndex = 25;
  main.rewardedReady = true;
  auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "0"}, {"Reward", "1"}});
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Shown(view->rewardButton.Get()));
  // Pressed in reverse order, the retry button twice.
  view->retryButton->onClick.Invoke();
  view->retryButton->onClick.Invoke();
  view->normalLevelButton->onClick.Invoke();
  view->longLevelButton->onClick.Invoke();
  view->skinButton->onClick.Invoke();
  view->rewardButton->onClick.Invoke();
  EXPECT_TRUE(main.requests.empty()) << "a click never acts inside its callback";
  view->ManualUpdate(0.02f, player, false);
  EXPECT_EQ(main.requests, (std::vector<std::string>{"reward", "long", "normal", "retry"}));
  view->ManualUpdate(0.02f, player, false);
  EXPECT_EQ(main.requests.size(), 4u);
}

TEST_F(MainViewsTest, TheLongLevelButtonIsPressedThroughTheInputModuleOnlyWhenOpen) {
  auto* events = scene.CreateObject("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  events->AddComponent<Dovra::HyperCasual::MultiPointerInputModule>();
  for (int32_t level : {19, 20}) {
    SCOPED_TRACE(level);
    main.requests.clear();
    main.levelIndex = level;
    auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "6"}});
    ASSERT_NE(view, nullptr);
    Frame(2);
    const engine::Vector2 at = CenterOf(view->longLevelButton.Get());
    input.TouchDown(0, at);
    Frame();
    input.TouchUp(0);
    Frame();
    view->ManualUpdate(0.02f, player, false);
    EXPECT_EQ(main.requests, level >= 20 ? std::vector<std::string>{"long"} : std::vector<std::string>{});
    root->CloseAllViews();
    Frame();
  }
}

TEST_F(MainViewsTest, RewardButtonAndTimer) {
  using namespace std::chrono;
  // Ready at the start: the offer shows, and stays as it was asked at start.
  main.rewardedReady = true;
  auto* offered = Open<MainUIView>({{"Reward", "1"}});
  EXPECT_TRUE(Shown(offered->rewardButton.Get()));
  EXPECT_FALSE(Shown(offered->rewardTimerRoot.Get()));
  root->CloseAllViews();
  RunFrames(1);
  main.rewardedReady = false;
  auto* late = Open<MainUIView>({{"Reward", "1"}});
  main.rewardedReady = true;
  late->ManualUpdate(0.02f, player, false);
  EXPECT_FALSE(Shown(late->rewardButton.Get())) << "an advertisement ready later waits for the next level";
  root->CloseAllViews();
  RunFrames(1);

  // The effect was on at the start: the timer shows the time left as m:ss.
  main.enableRewardedEffectAtLevelStart = true;
  auto* timer = Open<MainUIView>({{"Reward", "2"}, {"SkinOpenLevel", "0"}, {"SimpleUi", "0"}});
  EXPECT_TRUE(Shown(timer->rewardTimerRoot.Get()));
  EXPECT_FALSE(Shown(timer->rewardButton.Get()));
  EXPECT_FALSE(Shown(timer->skinButton.Get())) << "no skin button while the timer is on screen";
  struct Left {
    UserData::Ticks sinceReward;
    const char* shown;
  } cases[] = {
      {duration_cast<UserData::Ticks>(seconds(55)), "2:05"},
      {duration_cast<UserData::Ticks>(seconds(171)), "0:09"},
      {duration_cast<UserData::Ticks>(seconds(180)), "0:00"},
      {duration_cast<UserData::Ticks>(hours(2)), "0:00"},
      // The clock was set back two hours after the reward: no more than the effect's length.
      {duration_cast<UserData::Ticks>(-hours(2)), "3:00"},
  };
  // The clock stands still while the text is made.
  const auto frozen = engine::Time::UtcNow();
  engine::Time::SetWallClockSource([frozen] { return frozen; });
  for (const auto& c : cases) {
    main.userData.SetLastRewardedReceivedTime(UserData::LocalNow() - c.sinceReward);
    timer->UpdateRewardTimerText();
    EXPECT_EQ(timer->rewardTimerText->text, c.shown);
  }
  engine::Time::SetWallClockSource(nullptr);
  EXPECT_EQ(MainViewBase::RewardTimerText(seconds(125), seconds(180)), "2:05");
  EXPECT_EQ(MainViewBase::RewardTimerText(seconds(3 * 3600 + 65), seconds(180)), "3:00");
  // RewardVersion 2 hides the offer in flight; 1 keeps it.
  control->ControlStarted = true;
  timer->ManualUpdate(0.02f, player, false);
  EXPECT_FALSE(Shown(timer->rewardTimerRoot.Get()));
}

TEST_F(MainViewsTest, CoinsCountOnTheCounterAndThePlusCounterFromCoinVersionFour) {
  for (const char* coin : {"3", "4"}) {
    SCOPED_TRACE(coin);
    main.userData.coins = 10;
    main.levelIndex = 2;
    auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", coin}});
    view->IncrementCoinCounter(1);
    view->IncrementCoinCounter(1);
    view->ManualUpdate(0.02f, player, false);
    EXPECT_EQ(view->coinCountText->text, "12");
    EXPECT_EQ(Shown(view->coinAdditiveCounterText.Get()), std::string(coin) == "4");
    if (std::string(coin) == "4") { EXPECT_EQ(view->coinAdditiveCounterText->text, "+2"); }
    root->CloseAllViews();
    RunFrames(1);
  }
  // The simple view shows its hidden counter when a coin comes in, also in flight.
  auto* simple = Open<SimpleMainUIView>({{"SimpleUi", "4"}, {"Coin", "6"}});
  control->ControlStarted = true;
  simple->ManualUpdate(0.02f, player, false);
  simple->IncrementCoinCounter(1);
  simple->ManualUpdate(0.02f, player, false);
  EXPECT_TRUE(Shown(simple->coinCountRoot.Get()));
  EXPECT_EQ(simple->coinCountText->text, "11");
}

// The count-up of the simple views, frame by frame, with times that float adds exactly.
TEST_F(MainViewsTest, CountUpRoundsTiesToEvenAndCommitsWhenItStops) {
  main.userData.coins = 100;
  auto* view = Open<SimpleMainUIView2>({{"SimpleUi", "5"}, {"Coin", "6"}});
  ASSERT_NE(view, nullptr);
  // 4 coins over 0.5 s after 0.5 s, in frames of 0.125 s: r = 0.25, 0.5, 0.75, 1 at the end.
  view->PlayCoinCounterIncrement(4, 0.5f, 0.5f);
  EXPECT_TRUE(Shown(view->coinCountRoot.Get()));
  std::vector<std::string> shown;
  for (int i = 0; i < 10; ++i) {
    view->ManualUpdate(0.125f, player, false);
    shown.push_back(view->coinCountText->text);
  }
  // The delay holds the base (4 frames to 0.5 s), then 1, 2, 3, 4 coins; the frame that lands
  // exactly on the end commits, so the counter does not fall back afterwards.
  EXPECT_EQ(shown, (std::vector<std::string>{"100", "100", "100", "100", "101", "102", "103", "104", "104", "104"}));
  EXPECT_EQ(view->CoinCount(), 104);
  EXPECT_EQ(view->CoinAdditiveCount(), 4);
  EXPECT_EQ(view->TargetAdditiveCoinCount(), 0);
  EXPECT_EQ(view->coinAdditiveCounterText->text, "+4");

  // 5 coins: r x 5 = 2.5 shows 2 more, 3.5 shows 4 more (ties to even). Frames of 0.2 s after the
  // delay give r = 0.5 at 0.2 s over 0.4 s; r = 0.7 by 0.28 s.
  view->PlayCoinCounterIncrement(5, 0, 0.4f);
  view->ManualUpdate(0.2f, player, false);
  EXPECT_EQ(view->coinCountText->text, "106");
  view->PlayCoinCounterIncrement(0, 0, 0.4f);  // restarts the same count
  view->ManualUpdate(0.28f, player, false);
  EXPECT_EQ(view->coinCountText->text, "108");
  view->ManualUpdate(0.5f, player, false);
  EXPECT_EQ(view->CoinCount(), 109);

  // A count of 0 s shows the end at once and commits it.
  view->PlayCoinCounterIncrement(3, 0, 0);
  view->ManualUpdate(0.02f, player, false);
  EXPECT_EQ(view->coinCountText->text, "112");
  EXPECT_EQ(view->CoinCount(), 112);
  EXPECT_EQ(view->CoinAdditiveCount(), 12);
}

TEST_F(MainViewsTest, CountUpOfFiveCoinsOverPointFourSecondsAfterHalfASecond) {
  main.userData.coins = 20;
  auto* view = Open<SimpleMainUIView>({{"SimpleUi", "4"}, {"Coin", "6"}});
  view->PlayCoinGetAnimation(1, 5, false);
  float t = 0;
  int committedAt = -1;
  for (int frame = 0; frame < 70; ++frame) {
    view->ManualUpdate(1.0f / 60, player, false);
    t += 1.0f / 60;
    const int shown = std::stoi(view->coinCountText->text);
    if (t < 0.5f) { EXPECT_EQ(shown, 20) << t; }
    if (t > 0.92f) { EXPECT_EQ(shown, 25) << t; }
    if (committedAt < 0 && view->CoinCount() == 25) committedAt = frame;
  }
  EXPECT_GE(committedAt, 53);
  EXPECT_LE(committedAt, 56);
}

}  // namespace
