// The HUD widgets of the main scene on the shipped template (UI/Hud): which of them each
// PressStart variant shows, the tap-to-start page and its picker, the timer's digits and its cap,
// the level counter, the retry button's second after take-off, the guide's hiding rule and the
// fail text's pop; and that starting a widget again replaces its listeners.
#include "data/SkinTable.h"
#include "engine/ui/Image.h"
#include "input/PointerState.h"
#include "ui/views/Guide.h"
#include "ui/views/LevelCounter.h"
#include "ui/views/LevelFailText.h"
#include "ui/views/RetryButtton.h"
#include "ui/views/SkinTableElement.h"
#include "ui/views/TapToStart.h"
#include "ui/views/Timer.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ab = std::vector<std::pair<std::string, std::string>>;

// Puts the shipped HUD under the canvas and plays the game controller to it. `main` holds the
// values the widgets ask for and records their requests, while the tests set
// `control->IsGrounding` by hand and pass the frame time to each ManualUpdate. A test begins with
// StartGame, which ends in StartLevel; calling StartLevel again alone stands for the next level or
// a retry.
class HudWidgetsTest : public viewtest::ViewFixture {
 protected:
  HudWidgetsTest() {
    auto hudTemplate = engine::Assets::Load<engine::Template>("UI/Hud");
    // The ASSERT macros return from the function and cannot be used in a constructor, so the
    // failure is noted here and the constructor left by hand; the widget pointers then stay null.
    EXPECT_NE(hudTemplate, nullptr);
    if (!hudTemplate) return;
    hud = hudTemplate->Instantiate(scene, canvas->transform());
    tapToStart = hud->GetComponentInChildren<TapToStart>(true);
    timer = hud->GetComponentInChildren<Timer>(true);
    levelCounter = hud->GetComponentInChildren<LevelCounter>(true);
    retry = hud->GetComponentInChildren<RetryButtton>(true);
    guide = hud->GetComponentInChildren<Guide>(true);
    failText = hud->GetComponentInChildren<LevelFailText>(true);
  }

  // What the game controller does at start-up and at a level start.
  void StartGame(const Ab& ab, int32_t levelIndex, bool longSequence = false) {
    // The values go into `main` before the widgets start, because the widgets read their A/B
    // variant and level from it.
    main.SetAb(ab);
    main.levelIndex = levelIndex;
    main.longLevelSequence = longSequence;
    retry->ManualStart(&main);
    guide->ManualStart(&main);
    timer->ManualStart(&main);
    levelCounter->Set(&main, levelIndex);
    StartLevel();
  }
  // Only what changes with a level. The level counter is not among it, so a test that moves to
  // another level has to call Set on it itself.
  void StartLevel() {
    retry->ResetClicked();
    timer->ResetTime();
    // The index counts from 0, so the digits stay hidden at 0 and 1 and appear from index 2, the
    // third level.
    timer->SetVisibility(main.levelIndex > 1);
    tapToStart->ManualStart(&main, main.longLevelSequence, main.levelIndex, main.longLevelIndex, "S-Curve");
    failText->ManualStart("Try Again!");
  }
  // The digit images under a root that are still shown (digits replaced this frame are hidden).
  static std::vector<engine::ui::Image*> ShownDigits(engine::Transform* root) {
    // Looks at each child's own active flag and not at its parents', so the digits are found even
    // under a hidden root. The result keeps child order, which for digits means the most
    // significant first.
    std::vector<engine::ui::Image*> out;
    for (int i = 0; i < root->ChildCount(); ++i)
      if (root->GetChild(i)->gameObject()->ActiveSelf())
        out.push_back(root->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>());
    return out;
  }
  // Only the number is used, so this also serves for children without an Image, such as the
  // picker's elements, whose entries in the list may be null.
  static int ActiveChildren(engine::Transform* root) { return static_cast<int>(ShownDigits(root).size()); }

  engine::GameObject* hud = nullptr;
  TapToStart* tapToStart = nullptr;
  Timer* timer = nullptr;
  LevelCounter* levelCounter = nullptr;
  RetryButtton* retry = nullptr;
  Guide* guide = nullptr;
  LevelFailText* failText = nullptr;
};

TEST_F(HudWidgetsTest, EachPressStartVariantShowsItsWidgets) {
  struct Case {
    const char* what;
    Ab ab;
    bool page, start, skin, caption, standaloneRetry, timer, counter, guide;
  } cases[] = {
      {"0: no page; the stand-alone retry button, timer, counter and guide", {{"PressStart", "0"}, {"PressStart2", "0"}},
       false, false, false, false, true, true, true, true},
      {"1: the page with its start button, nothing of the others", {{"PressStart", "1"}}, true, true, true, true, false,
       false, false, false},
      {"2: no start button", {{"PressStart", "2"}}, true, false, true, true, false, false, false, false},
      {"3: no skin button", {{"PressStart", "3"}}, true, false, false, true, false, false, false, false},
      {"4: no title and no caption", {{"PressStart", "4"}}, true, false, true, false, false, false, false, false},
      {"0 falls back to PressStart2", {{"PressStart", "0"}, {"PressStart2", "3"}}, true, false, false, true, false,
       false, false, false},
      {"a new install: PressStart2's 6", {}, true, false, true, false, false, false, false, false},
  };
  // The cases share one HUD, so each also checks that a variant undoes what the one before it
  // showed or hid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The timer, the counter and the guide get their own switches turned on in each case, so that
    // PressStart alone decides whether they are seen.
    Ab ab = c.ab;
    ab.push_back({"TimerUI", "1"});
    ab.push_back({"LevelCounterUI", "1"});
    ab.push_back({"Control3", "4"});
    // Index 12 is high enough for the timer's digits and for the level counter, so the level hides
    // neither of them.
    StartGame(ab, 12);
    // The retry buttons depend on the man standing on the ground and take their state in
    // ManualUpdate, so both have to be updated before anything is checked.
    control->IsGrounding = true;
    retry->ManualUpdate(0.02f, player);
    tapToStart->ManualUpdate(0.02f, player);
    EXPECT_EQ(tapToStart->Enabled(), c.page);
    EXPECT_EQ(Shown(tapToStart->tapToStartViewRoot.Get()), c.page);
    EXPECT_EQ(Shown(tapToStart->startButton.Get()), c.start);
    EXPECT_EQ(Shown(tapToStart->skinButton.Get()), c.skin);
    EXPECT_EQ(Shown(tapToStart->levelTitle.Get()), c.caption);
    EXPECT_EQ(Shown(tapToStart->tapToStartLabel.Get()), c.caption);
    EXPECT_EQ(Shown(tapToStart->captionRoot.Get()), c.caption) << "the cards go with the texts";
    EXPECT_EQ(Shown(tapToStart->retryButton.Get()), c.page) << "the page's own retry button";
    EXPECT_EQ(Shown(retry->button.Get()), c.standaloneRetry);
    EXPECT_EQ(Shown(timer->viewRoot.Get()), c.timer);
    EXPECT_EQ(Shown(levelCounter->viewRoot.Get()), c.counter);
    EXPECT_EQ(Shown(guide->viewRoot.Get()), c.guide);
    if (c.page) {
      // The caption counts from 1: index 12 reads as 13. The text is filled in even in the
      // variants that hide it.
      EXPECT_EQ(tapToStart->levelCounter->text, "关卡\n13");
      EXPECT_EQ(tapToStart->levelTitle->text, "S-Curve");
    }
  }
}

TEST_F(HudWidgetsTest, ThePageClosesOnTheFirstPressAndItsLongLevelButtonsFollowTheSequence) {
  StartGame({{"PressStart", "2"}}, 4);
  EXPECT_TRUE(Shown(tapToStart->longLevelButton.Get()));
  EXPECT_TRUE(Shown(tapToStart->longLevelButtonLock.Get()));
  EXPECT_EQ(tapToStart->longLevelButtonLockLevel->text, "20");
  EXPECT_FALSE(tapToStart->longLevelButton->interactable) << "locked below level 20";
  // Invoke() calls the listeners directly and skips the button's interactable flag, so the lock
  // has to hold on the listeners' side as well.
  tapToStart->longLevelButton->onClick.Invoke();
  EXPECT_TRUE(main.requests.empty()) << "and deaf";
  tapToStart->SetInvisible();
  EXPECT_FALSE(Shown(tapToStart->tapToStartViewRoot.Get()));
  EXPECT_TRUE(Shown(tapToStart->viewRoot.Get()));

  // In the long sequence: its own number and the way back; the page is started again at every
  // level, and one press still asks once.
  main.longLevelIndex = 6;
  StartGame({{"PressStart", "2"}}, 21, true);
  // With StartGame the page has now been started three times in the long sequence; listeners that
  // piled up would record "normal" more than once below.
  StartLevel();
  StartLevel();
  // In the long sequence the number comes from longLevelIndex, 6 + 1 = 7; the ordinary index would
  // have given 22.
  EXPECT_EQ(tapToStart->levelCounter->text, "关卡\n7");
  EXPECT_FALSE(Shown(tapToStart->longLevelButton.Get()));
  EXPECT_TRUE(Shown(tapToStart->longLevelBackButton.Get()));
  EXPECT_FALSE(Shown(tapToStart->longLevelButtonLock.Get()));
  tapToStart->longLevelBackButton->onClick.Invoke();
  EXPECT_EQ(main.requests, (std::vector<std::string>{"normal"}));
  // levelIndex is still 21, past the lock at 20, so the long-level button that was deaf at index 4
  // now asks the controller.
  main.longLevelSequence = false;
  StartLevel();
  StartLevel();
  tapToStart->longLevelButton->onClick.Invoke();
  EXPECT_EQ(main.requests, (std::vector<std::string>{"normal", "long"}));
  // The page has been started six times by now, twice through StartGame and four times through
  // StartLevel, and each button must still hold a single listener.
  EXPECT_EQ(tapToStart->retryButton->onClick.ListenerCount(), 1u);
  EXPECT_EQ(tapToStart->startButton->onClick.ListenerCount(), 1u);
  EXPECT_EQ(tapToStart->skinButton->onClick.ListenerCount(), 1u);
}

TEST_F(HudWidgetsTest, ThePickerShowsTheTableByLevelAndAsksTheControllerForTheSkin) {
  StartGame({{"PressStart", "2"}, {"SkinTable", "7"}}, 4);
  auto* content = tapToStart->skinTableContentRoot.Get();
  const auto table = tapToStart->PickerTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Entries().size(), 7u) << "the table the A/B test names";
  StartLevel();  // rebuilt, not added to
  // No frame has ended since the rebuild, so replaced elements may still hang under the root,
  // switched off. Counting the active ones gives 7, where adding to the old list would give 14.
  EXPECT_EQ(ActiveChildren(content), 7);

  tapToStart->skinButton->onClick.Invoke();
  EXPECT_TRUE(Shown(tapToStart->skinViewRoot.Get()));
  // On the ground the page normally shows its retry button, so only the open picker can be what
  // hides it here.
  control->IsGrounding = true;
  tapToStart->ManualUpdate(0.02f, player);
  EXPECT_FALSE(Shown(tapToStart->retryButton.Get())) << "not over the open picker";

  // Entry 2 opens at level 4 (open), entry 3 at 6 (locked).
  std::vector<SkinTableElement*> elements;
  // Replaced elements are skipped again, so that a position in `elements` is the entry's position
  // in the table, which a child index need not be.
  for (int i = 0; i < content->ChildCount(); ++i)
    if (content->GetChild(i)->gameObject()->ActiveSelf())
      elements.push_back(content->GetChild(i)->gameObject()->GetComponent<SkinTableElement>());
  ASSERT_EQ(elements.size(), 7u);
  // The level index is 4, exactly the limit of entry 2: reaching the level is enough to open an
  // entry.
  SkinTableElement* open = elements[2];
  SkinTableElement* locked = elements[3];
  EXPECT_EQ(open->thumbnail->color, engine::Color(1, 1, 1, 1));
  EXPECT_TRUE(Shown(open->shadow.Get()));
  EXPECT_FALSE(Shown(open->lockIcon.Get()));
  EXPECT_FALSE(Shown(open->conditionLevel.Get()));
  EXPECT_EQ(locked->thumbnail->color, SkinTableElement::lockedColor);
  EXPECT_FALSE(Shown(locked->shadow.Get()));
  EXPECT_TRUE(Shown(locked->lockIcon.Get()));
  // The limit is written as it stands in the table, without the 1 that the page's level caption
  // adds to its index.
  EXPECT_EQ(locked->conditionLevel->text, "关卡.6");
  ASSERT_TRUE(open->thumbnail->sprite);
  EXPECT_EQ(open->thumbnail->sprite->path(), "SkinThumbnails/LowPowerJetpack");

  // A locked entry can be pressed: the controller decides.
  locked->button->onClick.Invoke();
  open->button->onClick.Invoke();
  // The numbers are player template ids and not positions: entry 3 was pressed first and asks for
  // 4, then entry 2 asks for 3.
  EXPECT_EQ(main.requests, (std::vector<std::string>{"skin 4", "skin 3"}));
  tapToStart->skinBackButton->onClick.Invoke();
  EXPECT_FALSE(Shown(tapToStart->skinViewRoot.Get()));

  // Another named table; then none named: the scene's own (`skinTable6`), without a message.
  log.Clear();
  StartGame({{"PressStart", "2"}, {"SkinTable", "11"}}, 4);
  // The A/B value names a table and does not count its entries: table 11 has 8.
  EXPECT_EQ(tapToStart->PickerTable()->Entries().size(), 8u);
  // Only the A/B values change and only StartLevel follows, so the page has to choose its table
  // anew at each level start. Going from 8 entries to 7 shows that it did.
  main.SetAb({{"PressStart", "2"}});
  tapToStart->skinTable6 = "7";
  StartLevel();
  EXPECT_EQ(tapToStart->PickerTable()->Entries().size(), 7u) << "none named: the scene's table";
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find("Tables"), std::string::npos) << e.message;
}

TEST_F(HudWidgetsTest, TimerDigitsAndTheirCap) {
  struct Case {
    float seconds;
    // Two digits of minutes, two of seconds and three of milliseconds. 75.25 s is 1 min 15 s 250
    // ms, hence 0 1, 1 5, 2 5 0. The cap is 99:59.999, reached at 6000 s; 1e9 s would be 1e12 ms,
    // more than a 32-bit count holds, so it must be caught before any such conversion. A negative
    // time reads as zero.
    Timer::Digits digits;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0}},
      {75.25f, {0, 1, 1, 5, 2, 5, 0}},
      {59.999f, {0, 0, 5, 9, 9, 9, 9}},
      {3599.5f, {5, 9, 5, 9, 5, 0, 0}},
      {5940, {9, 9, 0, 0, 0, 0, 0}},
      {5999.5f, {9, 9, 5, 9, 5, 0, 0}},
      // From 100 minutes the display stops instead of starting the seconds over.
      {6000, {9, 9, 5, 9, 9, 9, 9}},
      {1e9f, {9, 9, 5, 9, 9, 9, 9}},
      {-3, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Timer::DigitsOf(c.seconds), c.digits);
  }
}

TEST_F(HudWidgetsTest, TheTimerCountsUntilTheClearAndShowsItsDigitsFromTheThirdLevel) {
  StartGame({{"PressStart", "0"}, {"PressStart2", "0"}, {"TimerUI", "1"}}, 1);
  EXPECT_TRUE(Shown(timer->viewRoot.Get()));
  // Index 1 is the second level. SetVisibility hides the two digit roots and leaves the timer's
  // own root on.
  EXPECT_FALSE(Shown(timer->numRoot.Get())) << "hidden on the first two levels";
  EXPECT_FALSE(Shown(timer->shadowRoot.Get()));
  timer->ManualUpdate(2.0f, true);
  EXPECT_FLOAT_EQ(timer->Time(), 2.0f) << "but the time counts";

  main.levelIndex = 2;
  StartLevel();
  // The 2 s counted on the level before must not carry over into this one.
  EXPECT_EQ(timer->Time(), 0);
  EXPECT_TRUE(Shown(timer->numRoot.Get()));
  // 75 and 0.25 add up to a value that a float holds exactly, so the digits checked below do not
  // hang on rounding. The 9 s passed with false must leave no trace in them.
  timer->ManualUpdate(75.0f, true);
  timer->ManualUpdate(0.25f, true);
  timer->ManualUpdate(9.0f, false);  // cleared: stopped
  EXPECT_FLOAT_EQ(timer->Time(), 75.25f);
  // Both lists run from the tens of minutes down to the last digit of the milliseconds, the order
  // of `expected`, so one index picks a digit, its shadow and its value.
  const engine::Ref<engine::ui::Image>* front[] = {&timer->min10,   &timer->min1,   &timer->sec10, &timer->sec1,
                                                   &timer->msec100, &timer->msec10, &timer->msec1};
  const engine::Ref<engine::ui::Image>* shadow[] = {&timer->shadowMin10,   &timer->shadowMin1,   &timer->shadowSec10,
                                                    &timer->shadowSec1,    &timer->shadowMsec100, &timer->shadowMsec10,
                                                    &timer->shadowMsec1};
  const int expected[] = {0, 1, 1, 5, 2, 5, 0};
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(*front[i] && *shadow[i]);
    EXPECT_EQ((*front[i])->sprite->path(), "UI/Atlas:digit_" + std::to_string(expected[i]));
    EXPECT_EQ((*shadow[i])->sprite->path(), "UI/Atlas:digit_" + std::to_string(expected[i]));
  }
  // The shadow set is drawn first, behind the digits.
  EXPECT_LT(timer->shadowRoot->transform()->SiblingIndex(), timer->numRoot->transform()->SiblingIndex());
}

TEST_F(HudWidgetsTest, TheLevelCounterShowsTheIndexInDigitsWithBlackShadows) {
  const Ab ab = {{"PressStart", "0"}, {"PressStart2", "0"}, {"LevelCounterUI", "1"}};
  StartGame(ab, 0);
  EXPECT_FALSE(Shown(levelCounter->viewRoot.Get())) << "nothing at index 0";
  levelCounter->Set(&main, 12);
  levelCounter->Set(&main, 12);  // after every move: made again, not added
  EXPECT_TRUE(Shown(levelCounter->viewRoot.Get()));
  // The digits of the earlier Set calls may still be children until the frame ends, so only the
  // shown ones are taken here; ChildCount() is checked after a frame has run.
  const auto digits = ShownDigits(levelCounter->numRoot.Get());
  const auto shadows = ShownDigits(levelCounter->shadowRoot.Get());
  ASSERT_EQ(digits.size(), 2u);
  ASSERT_EQ(shadows.size(), 2u);
  // The counter shows the index itself, 12, while the page's caption gives 13 for the same index.
  EXPECT_EQ(digits[0]->sprite->path(), "UI/Atlas:digit_1");
  EXPECT_EQ(digits[1]->sprite->path(), "UI/Atlas:digit_2");
  EXPECT_EQ(digits[0]->color, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(shadows[1]->sprite->path(), "UI/Atlas:digit_2");
  EXPECT_EQ(shadows[1]->color, engine::Color(0, 0, 0, 1));
  RunFrames(1);
  EXPECT_EQ(levelCounter->numRoot->ChildCount(), 2) << "the old digits are gone at the end of the frame";
  // The digits were made by Set, so a layout pass has to place them before their positions mean
  // anything.
  canvas->UpdateLayout();
  EXPECT_LT(CenterOf(digits[0]).x, CenterOf(digits[1]).x) << "side by side, most significant first";

  // Zero gives one digit and not an empty list, although the widget stays hidden at index 0; in
  // 2045 the inner zero has to be kept.
  EXPECT_EQ(LevelCounter::DigitsOf(0), (std::vector<int>{0}));
  EXPECT_EQ(LevelCounter::DigitsOf(2045), (std::vector<int>{2, 0, 4, 5}));
  // Index 12 was shown a moment ago, so it is the A/B switch that hides the counter now.
  StartGame({{"PressStart", "0"}, {"PressStart2", "0"}, {"LevelCounterUI", "0"}}, 12);
  EXPECT_FALSE(Shown(levelCounter->viewRoot.Get()));
}

TEST_F(HudWidgetsTest, RetryButtonsStayASecondAfterTakeOffAndTheirClicksLatchUntilTheNextLevel) {
  StartGame({{"PressStart", "0"}, {"PressStart2", "0"}}, 3);
  retry->ManualStart(&main);  // a second start: one listener still
  EXPECT_EQ(retry->button->onClick.ListenerCount(), 1u);
  control->IsGrounding = true;
  retry->ManualUpdate(0.1f, player);
  EXPECT_TRUE(Shown(retry->button.Get()));
  // The grounded frame counts against the second; the frame that uses it up still shows it.
  control->IsGrounding = false;
  // Of the 1 s, 0.9 is left after the grounded frame, then 0.4, then 0.1. The 0.2 s frame begins
  // with 0.1 left and so still shows the button, but uses the rest up, and the next frame hides
  // it.
  retry->ManualUpdate(0.5f, player);
  retry->ManualUpdate(0.3f, player);
  retry->ManualUpdate(0.2f, player);
  EXPECT_TRUE(Shown(retry->button.Get()));
  retry->ManualUpdate(0.02f, player);
  EXPECT_FALSE(Shown(retry->button.Get())) << "1 s after the last grounded frame";
  // The button is already hidden; invoking its event directly tests the latch apart from whether
  // the button can be seen.
  retry->button->onClick.Invoke();
  EXPECT_TRUE(retry->Clicked());
  retry->ManualUpdate(0.1f, player);
  EXPECT_TRUE(retry->Clicked()) << "until the next level";
  retry->ResetClicked();
  EXPECT_FALSE(retry->Clicked());

  // The page's retry button, the same way.
  StartGame({{"PressStart", "2"}}, 3);
  control->IsGrounding = true;
  tapToStart->ManualUpdate(0.1f, player);
  control->IsGrounding = false;
  // The grounded frame left 0.9 s, so this frame still shows the button although its 0.95 s use
  // the time up; the one after hides it.
  tapToStart->ManualUpdate(0.95f, player);
  EXPECT_TRUE(Shown(tapToStart->retryButton.Get()));
  tapToStart->ManualUpdate(0.1f, player);
  EXPECT_FALSE(Shown(tapToStart->retryButton.Get()));
  tapToStart->retryButton->onClick.Invoke();
  EXPECT_TRUE(tapToStart->RetryButtonClicked());
  // The page has no separate reset call: its ManualStart, run by StartLevel, clears the latch.
  StartLevel();
  EXPECT_FALSE(tapToStart->RetryButtonClicked());
}

TEST_F(HudWidgetsTest, TheGuideGoesAfterBothHalvesWereHeldLongEnough) {
  Dovra::PointerState pointers;
  // Two points in the left half of the screen and one in the right, told apart by x.
  const engine::Vector2 left(200, 600), right(900, 600), alsoLeft(400, 900);
  // Has to be set before StartGame, because the guide's ManualStart takes its countdown from it.
  guide->seconds = 1;
  StartGame({{"PressStart", "0"}, {"PressStart2", "0"}, {"Control3", "4"}}, 0);
  ASSERT_TRUE(Shown(guide->viewRoot.Get()));
  EXPECT_TRUE(guide->animator->enabled());
  // Two fingers on one half do not count.
  pointers.OnDown(0, left);
  pointers.OnDown(1, alsoLeft);
  guide->ManualUpdate(2.0f, player, pointers);
  EXPECT_FLOAT_EQ(guide->Countdown(), 1.0f);
  // Both halves: 0.6 s, let go, then 0.5 s more.
  pointers.OnDown(2, right);
  // Of the 1 s, 0.4 is left after this. While finger 2 is up, the 3 s frame takes nothing off, as
  // both remaining fingers are on the left; the last 0.5 s then brings the countdown below zero
  // and hides the guide.
  guide->ManualUpdate(0.6f, player, pointers);
  EXPECT_TRUE(Shown(guide->viewRoot.Get()));
  pointers.OnUp(2);
  guide->ManualUpdate(3.0f, player, pointers);
  EXPECT_TRUE(Shown(guide->viewRoot.Get())) << "the time is added up, not reset";
  pointers.OnDown(2, right);
  guide->ManualUpdate(0.5f, player, pointers);
  EXPECT_FALSE(Shown(guide->viewRoot.Get()));
  guide->ManualStart(&main);  // only a new game brings it back
  EXPECT_TRUE(Shown(guide->viewRoot.Get()));

  // ControlVersion 0: never shown; the same time runs out in flight.
  Dovra::PointerState none;
  StartGame({{"PressStart", "0"}, {"PressStart2", "0"}, {"Control3", "0"}}, 0);
  EXPECT_FALSE(Shown(guide->viewRoot.Get()));
  EXPECT_FALSE(guide->animator->enabled());
  control->IsGrounding = true;
  // The table passed here holds no fingers, so only IsGrounding can explain why 5 s on the ground
  // take nothing off while 1 s in the air uses up the whole countdown.
  guide->ManualUpdate(5.0f, player, none);
  EXPECT_FLOAT_EQ(guide->Countdown(), 1.0f);
  control->IsGrounding = false;
  guide->ManualUpdate(1.0f, player, none);
  EXPECT_LE(guide->Countdown(), 0.0f);
  EXPECT_FALSE(Shown(guide->viewRoot.Get()));
}

TEST_F(HudWidgetsTest, TheFailTextPopsInAtTheSameRateWhateverTheFrameRate) {
  StartGame({}, 3);
  auto scale = [&] { return failText->label->transform()->LocalScale().x; };
  EXPECT_EQ(scale(), 0.0f);
  EXPECT_EQ(failText->label->text, "Try Again!");
  failText->ManualUpdate(0.5f);
  EXPECT_EQ(scale(), 0.0f) << "hidden until shown";
  failText->Show();
  failText->ManualUpdate(0.1f);
  const float oneStep = scale();
  // Each update closes the share 1 - exp(-speed * dt) of the gap to full size. The remainders
  // multiply, so ten steps of 0.01 s end where one of 0.1 s does. At a speed of 10 both give
  // 0.632, whereas closing speed * dt of the gap would give 1 in one step and 0.651 in ten.
  EXPECT_NEAR(oneStep, 1 - std::exp(-failText->scaleSpeed * 0.1f), 1e-5);
  EXPECT_EQ(failText->backdrop->LocalScale().x, oneStep) << "the card pops with the words";
  // Starting again sets the scale back to zero and hides the text, so the ten short steps begin
  // where the single long one did.
  failText->ManualStart("So close!");
  failText->Show();
  for (int i = 0; i < 10; ++i) failText->ManualUpdate(0.01f);
  EXPECT_NEAR(scale(), oneStep, 1e-4);
  // 10 s more bring the scale so close to 1 that the float comparison holds; it approaches full
  // size without going past it.
  for (int i = 0; i < 100; ++i) failText->ManualUpdate(0.1f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_EQ(failText->label->text, "So close!");
}

}  // namespace
