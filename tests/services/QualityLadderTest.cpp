// The quality ladder's steps and the weights of its decisions.
#include "services/QualityLadder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Dovra::HyperCasual {
namespace {

ResolutionSettings CascadesAllowed() {
  ResolutionSettings s;
  s.shadowCascadeEnabled = true;
  return s;
}

// Down from the best: cascades go first, then MSAA halves, then the dpi falls by 1.1 a step; every
// step scores lower, and one step up from each rung climbs back to the rung above.
TEST(QualityLadder, StepsDownInOrderAndUpRetracesThem) {
  const ResolutionSettings settings = CascadesAllowed();
  const QualityLadder ladder(settings, 400);
  const std::vector<QualityState> expected = {
      {400, 4, true}, {400, 4, false}, {400, 2, false}, {400, 1, false}, {400 / 1.1f, 1, false},
      {400 / 1.1f / 1.1f, 1, false}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const QualityState rung = ladder.Rung(static_cast<int>(i));
    EXPECT_FLOAT_EQ(rung.dpi, expected[i].dpi);
    EXPECT_EQ(rung.msaa, expected[i].msaa);
    EXPECT_EQ(rung.cascade, expected[i].cascade);
    if (i == 0) continue;
    EXPECT_LT(ladder.CalcDpiScore(rung), ladder.CalcDpiScore(expected[i - 1]));
    const QualityState up = ladder.Up(rung);
    EXPECT_NEAR(up.dpi, expected[i - 1].dpi, 1e-3);
    EXPECT_EQ(up.msaa, expected[i - 1].msaa);
    EXPECT_EQ(up.cascade, expected[i - 1].cascade);
  }
  // The dpi never climbs past the physical one, and the top is the top.
  EXPECT_FLOAT_EQ(ladder.Up({390, 1, false}).dpi, 400);
  EXPECT_EQ(ladder.Up(ladder.Top()), ladder.Top());
  // Without cascades allowed the top is MSAA 4 without them.
  const ResolutionSettings plain;
  EXPECT_EQ(QualityLadder(plain, 400).Top(), (QualityState{400, 4, false}));
  EXPECT_EQ(QualityLadder(plain, 400).Up({400, 4, false}), (QualityState{400, 4, false}));
}

TEST(QualityLadder, ScoresFollowTheirFormula) {
  const ResolutionSettings settings;
  const QualityLadder ladder(settings, 400);
  EXPECT_FLOAT_EQ(ladder.CalcDpiScore({250, 1, false}), 250);
  EXPECT_NEAR(ladder.CalcDpiScore({250, 4, true}), std::pow(4.0, 0.125) * 250 * 1.05, 1e-3);
  EXPECT_NEAR(ladder.CalcResoScore(30, {200, 1, false}, 60), 0.5 * std::pow(0.5, 0.1), 1e-6);
}

// A slow device whose learnt slope is steep: one step up is predicted below 0 frames a second.
// Clamped at 0 it weighs nothing; raised to the 16th power unclamped it would outweigh the rest.
TEST(QualityLadder, AnUpCandidatePredictedBelowZeroWeighsNothing) {
  const ResolutionSettings settings;
  const QualityLadder ladder(settings, 400);
  const QualityState current{400, 1, false};
  const QualityLadder::Decision d = ladder.Decide(current, current, 10, -2.0f, 10, 60, false);
  EXPECT_EQ(d.up, (QualityState{400, 2, false}));
  const double unclamped = 10 - 2.0 * (ladder.CalcDpiScore(d.up) - ladder.CalcDpiScore(current));
  ASSERT_LT(unclamped, 0);
  EXPECT_GT(std::pow(ladder.CalcResoScore(static_cast<float>(unclamped), d.up, 60), 16.0), d.weightKeep)
      << "the fault the clamp prevents";
  EXPECT_EQ(d.predictedUp, 0);
  EXPECT_EQ(d.weightUp, 0);
  EXPECT_GT(d.predictedDown, 10);  // cheaper, so faster
  EXPECT_GT(d.weightDown, d.weightKeep);
  EXPECT_DOUBLE_EQ(d.t2, 1.0) << "keep and down share every draw";
  EXPECT_NE(d.Choose(1.0), QualityLadder::Choice::Up) << "not even a draw of exactly 1";
}

// The slope is learnt from the last change that raised the score; until then (the previous
// state's MSAA is 0 in a new record, so its score is 0) from the gap to the refresh rate.
TEST(QualityLadder, TheSlopeIsLearntFromARaisedScoreAndDecaysOtherwise) {
  const ResolutionSettings settings;
  const QualityLadder ladder(settings, 400);
  const QualityState current{250, 1, false};
  QualityLadder::Decision first = ladder.Decide(current, {250, 0, false}, 60, 0, 30, 60, false);
  EXPECT_FLOAT_EQ(first.dFpsPerReso, 0.5f * (30 - 60) / 250.0f);
  QualityLadder::Decision later = ladder.Decide({227, 1, false}, current, 30, first.dFpsPerReso, 40, 60, false);
  EXPECT_FLOAT_EQ(later.dFpsPerReso, first.dFpsPerReso * 0.5f) << "a lower score teaches nothing";
  // A positive slope (faster at a higher score) is not believed: predictions stay at the measurement.
  QualityLadder::Decision odd = ladder.Decide(current, current, 30, 5.0f, 30, 60, false);
  EXPECT_DOUBLE_EQ(odd.predictedUp, 30);
  EXPECT_DOUBLE_EQ(odd.predictedDown, 30);
}

TEST(QualityLadder, DownOnlyAndTopDecisionsNeverChooseUp) {
  const ResolutionSettings settings;
  const QualityLadder ladder(settings, 400);
  // At the top (no cascades allowed) "up" is the current state: the call is down-only.
  QualityLadder::Decision top = ladder.Decide(ladder.Top(), ladder.Top(), 60, 0, 60, 60, false);
  EXPECT_TRUE(top.downOnly);
  EXPECT_EQ(top.weightUp, 0);
  EXPECT_NE(top.Choose(1.0), QualityLadder::Choice::Up);

  // All weights 0 (no frame rate): down-only draws split half and half; a full one in thirds.
  QualityLadder::Decision none = ladder.Decide({300, 1, false}, {300, 1, false}, 60, 0, 0, 60, true);
  EXPECT_EQ(none.weightDown + none.weightKeep + none.weightUp, 0);
  EXPECT_DOUBLE_EQ(none.t1, 0.5);
  EXPECT_DOUBLE_EQ(none.t2, 1.0);
  EXPECT_EQ(none.Choose(0.49), QualityLadder::Choice::Down);
  EXPECT_EQ(none.Choose(0.51), QualityLadder::Choice::Keep);
  EXPECT_EQ(none.Choose(1.0), QualityLadder::Choice::Keep) << "the top of the draw's range is not up";
  QualityLadder::Decision thirds = ladder.Decide({300, 1, false}, {300, 1, false}, 60, 0, 0, 60, false);
  EXPECT_DOUBLE_EQ(thirds.t1, 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(thirds.t2, 2.0 / 3.0);
  EXPECT_EQ(thirds.Choose(0.9), QualityLadder::Choice::Up);
}

}  // namespace
}  // namespace Dovra::HyperCasual
