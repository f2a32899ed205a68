// The result widgets inside the shipped main views: the long-level gauge and its check points,
// the star evaluation and the coin flight, frame by frame.
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/LevelEvalStars.h"
#include "ui/views/LevelProgressGauge.h"
#include "ui/views/LevelProgressGaugeCheckPoint.h"
#include "ui/views/MainUIView.h"
#include "ui/views/SimpleMainUIView.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

namespace {

using CheckPoint = LevelProgressGauge::CheckPoint;

// Steps the coin reward widgets by hand, so every timing depends only on the dt given to
// ManualUpdate. A test sets check points and coins on main, opens a view that takes them over, and
// then starts an animation, usually with PlayCoinGetAnimation. In the full view the gauge or the
// stars request coins from the coin flight, and coins that land raise the counter; in the simple
// view the gauge feeds the count-up instead. The helpers record the flight's coin total after each
// frame and reduce it to its changes, so payouts can be compared without fixing the exact frame.
class ResultWidgetsTest : public viewtest::ViewFixture {
 protected:
  // Coins requested from the coin flight after each of `frames` frames of `dt`.
  std::vector<size_t> RunGauge(MainUIView* view, int frames, float dt = 0.05f) {
    std::vector<size_t> coins;
    for (int i = 0; i < frames; ++i) {
      view->ManualUpdate(dt, player, true);
      coins.push_back(view->coinGetUiAnimation->Coins().size());
    }
    return coins;
  }
  // Drops only neighbouring repeats: 0, 0, 5, 5, 15 becomes 0, 5, 15. A total that fell back would
  // add another entry and fail the comparison.
  static std::vector<size_t> Distinct(const std::vector<size_t>& v) {
    std::vector<size_t> out;
    for (size_t n : v)
      if (out.empty() || out.back() != n) out.push_back(n);
    return out;
  }
};

TEST_F(ResultWidgetsTest, GaugePaysEachCheckPointOnceWhenTheBarReachesIt) {
  // Position along the bar, coins paid, and whether the mark has a line; the payouts below are
  // running totals: 5, then 5 + 10 = 15, then 15 + 20 = 35.
  main.checkPoints = {{0.25f, 5, true}, {0.5f, 10, true}, {1.0f, 20, false}};
  struct Case {
    float progress;
    std::vector<size_t> payouts;  // coins in flight after each payout
  } cases[] = {{1.0f, {0, 5, 15, 35}}, {0.5f, {0, 5, 15}}, {0.49f, {0, 5}}, {0.2f, {0}}};
  // A bar that stops at 0.49 earns 5 coins because the mark at 0.5 is not reached, while stopping
  // exactly on 0.5 pays it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "6"}});
    LevelProgressGauge* gauge = view->levelProgressGauge.Get();
    ASSERT_EQ(gauge->CheckPoints().size(), 3u);
    EXPECT_FALSE(Shown(gauge));
    // Marks sit along the bar; the last one shows no line.
    const float width = gauge->gauge->rect().width;
    EXPECT_FLOAT_EQ(engine::ui::EnsureRectTransform(gauge->CheckPoints()[1].Instance->gameObject())->anchoredPosition().x,
                    width * 0.5f);
    EXPECT_EQ(gauge->CheckPoints()[0].Instance->text->text, "+5");
    EXPECT_FALSE(Shown(gauge->CheckPoints()[2].Instance->line.Get()));

    // The 35 stays the same in each case, yet at 0.2 nothing is paid: payouts follow the check
    // points the bar reaches, not this argument.
    view->PlayCoinGetAnimation(c.progress, 35, true);
    EXPECT_TRUE(Shown(gauge));
    // The bar does not move during the 0.5 s delay.
    RunGauge(view, 9);
    EXPECT_EQ(gauge->gaugeFill->rect().width, 0);
    // 60 frames of 0.05 s give the bar 3 s, enough to finish filling and to show that no check
    // point pays twice.
    EXPECT_EQ(Distinct(RunGauge(view, 60)), c.payouts);
    EXPECT_NEAR(gauge->gaugeFill->rect().width, width * c.progress, 0.01f);
    root->CloseAllViews();
    RunFrames(1);
  }
}

TEST_F(ResultWidgetsTest, GaugeShowsAndPaysACheckPointAtTheStart) {
  // The game controller pays a check point at or below 0 for any run: the gauge shows it too.
  main.checkPoints = {{0.0f, 3, true}, {-0.2f, 2, true}, {0.6f, 10, true}};
  auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "6"}});
  LevelProgressGauge* gauge = view->levelProgressGauge.Get();
  for (int i : {0, 1})
    EXPECT_EQ(engine::ui::EnsureRectTransform(gauge->CheckPoints()[static_cast<size_t>(i)].Instance->gameObject())
                  ->anchoredPosition()
                  .x,
              0.0f)
        << "kept on the bar";
  view->PlayCoinGetAnimation(0.0f, 5, true);
  // The marks at 0 and -0.2 pay in the same frame, 3 + 2 = 5, so no total of 2 or 3 appears in
  // between; the mark at 0.6 stays unpaid.
  EXPECT_EQ(Distinct(RunGauge(view, 40)), (std::vector<size_t>{0, 5}));
}

TEST_F(ResultWidgetsTest, GaugeOfNoFillTimeShowsTheTargetAtOnce) {
  main.checkPoints = {{0.5f, 4, true}};
  auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "6"}});
  LevelProgressGauge* gauge = view->levelProgressGauge.Get();
  gauge->duration = 0;
  // Play is called on the gauge itself to avoid the 0.5 s delay of the view's call. One update
  // then has to reach 0.8 and still pay the mark at 0.5 that it jumped over.
  gauge->Play(0.8f, 0);
  view->ManualUpdate(0.02f, player, true);
  EXPECT_FLOAT_EQ(gauge->Fill(), 0.8f);
  EXPECT_EQ(view->coinGetUiAnimation->Coins().size(), 4u);
}

TEST_F(ResultWidgetsTest, GaugeOfASimpleViewFeedsItsCountUpAndStartsAfresh) {
  main.checkPoints = {{0.25f, 5, true}, {0.5f, 10, true}};
  main.userData.coins = 50;
  auto* view = Open<SimpleMainUIView>({{"SimpleUi", "4"}, {"Coin", "6"}});
  LevelProgressGauge* gauge = view->levelProgressGauge.Get();
  gauge->ManualStart(main.checkPoints);  // a second start keeps one mark per check point
  RunFrames(1);
  EXPECT_EQ(gauge->checkPointRoot->transform()->ChildCount(), 2u);
  view->PlayCoinGetAnimation(1.0f, 15, true);
  // 120 frames of 0.05 s are 6 s, enough for both payouts and their count-up to be committed: 50 +
  // 5 + 10 = 65.
  for (int i = 0; i < 120; ++i) view->ManualUpdate(0.05f, player, true);
  EXPECT_EQ(view->CoinCount(), 65);
  EXPECT_EQ(view->coinCountText->text, "65");
}

TEST_F(ResultWidgetsTest, StarsUnfoldFadeInCountAndSendTheCoins) {
  struct Case {
    float progress;
    int32_t coins;
    int stars;
    // Counting starts at 0.6 s and takes 0.1 s per earned star: one star ends at 0.7, three at
    // 0.9, and with none the total appears at 0.6 at once.
    float countEnd;  // seconds since Play when the count reaches the total
  } cases[] = {{0.59f, 7, 1, 0.7f}, {1.0f, 12, 3, 0.9f}, {0.2f, 5, 0, 0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "6"}});
    LevelEvalStars* stars = view->levelEvalStars.Get();
    EXPECT_FALSE(Shown(stars));
    view->PlayCoinGetAnimation(c.progress, c.coins, false);
    EXPECT_TRUE(Shown(stars));
    EXPECT_EQ(stars->coinLabel->text, "+0");
    EXPECT_EQ(stars->StarsEarned(), c.stars);
    const engine::Ref<engine::ui::Image>* on[3] = {&stars->star1On, &stars->star2On, &stars->star3On};
    float t = 0;
    for (int frame = 0; frame < 120; ++frame) {
      view->ManualUpdate(0.01f, player, true);
      t += 0.01f;
      // The root stays folded flat until 0.3 s and is fully open by 0.4 s; the checks leave 0.005
      // s, half a frame, on either side because t is a sum of rounded floats.
      const float scaleY = stars->root->transform()->LocalScale().y;
      if (t < 0.295f) { EXPECT_EQ(scaleY, 0) << t; }
      if (t > 0.405f) { EXPECT_FLOAT_EQ(scaleY, 1) << t; }
      for (int k = 0; k < 3; ++k) {
        // Stars start 0.1 s apart and fade in over 0.2 s, so neighbouring fades overlap. A star
        // that was not earned must stay hidden in every frame.
        const float begin = 0.6f + 0.1f * static_cast<float>(k);
        const bool earned = k < c.stars;
        if (t < begin - 0.005f || !earned) { EXPECT_FALSE(Shown(on[k]->Get())) << t << " star " << k + 1; }
        if (earned && t > begin + 0.205f) { EXPECT_FLOAT_EQ((*on[k])->color.a, 1) << t; }
      }
      if (t < 0.595f) { EXPECT_EQ(stars->ShownCoinCount(), 0) << t; }
      if (t > c.countEnd + 0.005f) { EXPECT_EQ(stars->ShownCoinCount(), c.coins) << t; }
      // Checked in both directions with no slack: the flag is still false in the frame that lands
      // on the end of the count and true in the next one.
      EXPECT_EQ(stars->PlayedCoinAnime(), t > c.countEnd + 0.005f) << t;
      // Seven coins halfway through the count show three (truncated).
      if (c.coins == 7 && std::abs(t - 0.65f) < 0.001f) { EXPECT_EQ(stars->coinLabel->text, "+3"); }
    }
    // The number of coins sent is the level's total and does not depend on the stars: with no
    // star, all 5 still fly.
    EXPECT_EQ(view->coinGetUiAnimation->Coins().size(), static_cast<size_t>(c.coins));
    root->CloseAllViews();
    RunFrames(1);
  }
}

TEST_F(ResultWidgetsTest, CoinFlightAddsEachCoinOnceWhenItLandsOnTheCounter) {
  main.userData.coins = 3;
  main.levelIndex = 4;
  auto* view = Open<MainUIView>({{"SimpleUi", "0"}, {"Coin", "4"}});
  CoinGetUiAnimation* flight = view->coinGetUiAnimation.Get();
  view->PlayCoinGetAnimation(1, 0, false);
  EXPECT_TRUE(flight->Coins().empty()) << "a flight of no coins does nothing";

  view->PlayCoinGetAnimation(1, 10, false);  // 10 coins from the view's middle after 0.5 s
  ASSERT_EQ(flight->Coins().size(), 10u);
  // Where each lands is the counter's coin icon.
  const engine::Vector3 icon = flight->counterCoinIcon->transform()->Position();
  for (const auto& c : flight->Coins()) {
    // The target is an anchored position and the icon's is a world position, so the coin is moved
    // there and synced before the two are compared.
    c.Coin->SetAnchoredPosition(c.TargetPos2);
    c.Coin->SyncTransform();
    EXPECT_NEAR(c.Coin->transform()->Position().x, icon.x, 0.5f);
    EXPECT_NEAR(c.Coin->transform()->Position().y, icon.y, 0.5f);
    // Put back so that the flight below starts from where it was set up; the coins are still
    // inactive because the delay has not begun to run.
    c.Coin->SetAnchoredPosition(c.InitialPos);
    EXPECT_FALSE(c.Coin->gameObject()->ActiveSelf());
  }
  float t = 0;
  while (t < 1.49f) {
    view->ManualUpdate(0.02f, player, true);
    t += 0.02f;
  }
  EXPECT_EQ(view->CoinCount(), 3) << "no coin lands within 1.5 s";
  // All ten landings fall between about 1.5 s and 2.52 s, which takes the counter from 3 to 13.
  while (t < 2.52f) {
    view->ManualUpdate(0.02f, player, true);
    t += 0.02f;
  }
  EXPECT_EQ(view->CoinCount(), 13);
  EXPECT_EQ(view->coinCountText->text, "13");
  EXPECT_EQ(view->coinAdditiveCounterText->text, "+10");
  EXPECT_EQ(flight->CoinsInFlight(), 0);
  for (int i = 0; i < 10; ++i) view->ManualUpdate(0.02f, player, true);
  EXPECT_EQ(view->CoinCount(), 13) << "each coin counts once";

  // A frame longer than a whole flight still counts every coin.
  view->PlayCoinGetAnimation(1, 4, false);
  // One update of 5 s covers the delay and the landing of all four coins: 13 + 4 = 17.
  view->ManualUpdate(5.0f, player, true);
  EXPECT_EQ(view->CoinCount(), 17);
}

}  // namespace
