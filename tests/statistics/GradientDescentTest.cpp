/*
 * Pins down the two-phase minimiser: a broad phase that floods outward over a grid from the start,
 * then a descent from the best grid point found. Most tests use a quadratic bowl whose minimum is
 * known exactly, and some wrap the objective in a recorder to check which points were evaluated
 * and in what order. Results come back through the first two reference arguments.
 */
#include "statistics/GradientDescent.h"

#include "statistics/Function2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Dovra::Statistics {
namespace {

// Records every point it is evaluated at.
class Recorder {
 public:
  // The lambda stores this, so a copied recorder's function would still append to the points of
  // the original. Keep each recorder where it was built while its function is in use.
  explicit Recorder(std::function<double(double, double)> f)
      : func([this, f](double x0, double x1) {
          points.emplace_back(x0, x1);
          return f(x0, x1);
        }) {}
  Function2 func;
  std::vector<std::pair<double, double>> points;
};

double Bowl(double x0, double x1) { return (x0 - 0.3) * (x0 - 0.3) + 2.0 * (x1 + 0.7) * (x1 + 0.7); }

TEST(GradientDescent, OneBroadIterationEvaluatesOnlyTheStart) {
  Recorder r(Bowl);
  double x0 = 0.0;
  double x1 = 0.0;
  // A broad budget of 1 covers just the start, and zero outer steps leave out the descent despite
  // the 10 inner iterations allowed.
  GradientDescent::Optimize(x0, x1, r.func, 2.0, 3.0, 0, 10, 1e-6, 0.1, 0.5, 0.5, 1, 16.0);
  ASSERT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.points[0], std::make_pair(2.0, 3.0));
  EXPECT_EQ(x0, 2.0);
  EXPECT_EQ(x1, 3.0);
}

TEST(GradientDescent, WithoutInnerIterationsOnlyTheBroadPhaseMoves) {
  double broad0 = 0.0;
  double broad1 = 0.0;
  Function2 bowl(Bowl);
  // The minimum lies on this grid, 3 steps of 0.1 up in x0 and 7 steps down in x1, so the broad
  // phase alone can reach it to rounding.
  GradientDescent::SearchBroadPhase(broad0, broad1, bowl, 0.0, 0.0, 0.1, 0.1, 1000, 16.0);
  EXPECT_NEAR(broad0, 0.3, 1e-12);
  EXPECT_NEAR(broad1, -0.7, 1e-12);

  double x0 = 0.0;
  double x1 = 0.0;
  // With 0 inner iterations the 25 outer steps have no trial to accept, so the result must equal
  // the broad phase's bit for bit.
  GradientDescent::Optimize(x0, x1, bowl, 0.05, 0.05, 25, 0, 1e-6, 0.1, 0.1, 0.1, 1000, 16.0);
  GradientDescent::SearchBroadPhase(broad0, broad1, bowl, 0.05, 0.05, 0.1, 0.1, 1000, 16.0);
  EXPECT_EQ(x0, broad0);
  EXPECT_EQ(x1, broad1);
}

TEST(GradientDescent, BroadPhaseFloodsDepthFirstInNeighbourOrder) {
  // Low only at grid indexes (0, 0) and (-1, 0): those two expand, everything else is a dead end.
  Recorder r([](double x0, double x1) { return (x1 == 0.0 && (x0 == 0.0 || x0 == -1.0)) ? 1.0 : 100.0; });
  double x0 = 0.0;
  double x1 = 0.0;
  GradientDescent::SearchBroadPhase(x0, x1, r.func, 0.0, 0.0, 1.0, 1.0, 100, 2.0);
  // Neighbours are tried as x0 - 1, x0 + 1, x1 - 1, x1 + 1. (-1, 0) is expanded before the start's
  // other neighbours, and its neighbour (0, 0) is not evaluated again.
  const std::vector<std::pair<double, double>> order{{0, 0}, {-1, 0}, {-2, 0}, {-1, -1}, {-1, 1}, {1, 0}, {0, -1}, {0, 1}};
  EXPECT_EQ(r.points, order);
  EXPECT_EQ(x0, 0.0) << "a later equal value does not replace the best";

  // A constant function has no dead ends, so only the budget of 4 evaluations can stop the flood.
  Recorder budget([](double, double) { return 1.0; });
  GradientDescent::SearchBroadPhase(x0, x1, budget.func, 0.0, 0.0, 1.0, 1.0, 4, 2.0);
  EXPECT_EQ(budget.points.size(), 4u);
}

TEST(GradientDescent, DescendsIntoTheMinimumOffTheGrid) {
  auto f = [](double x0, double x1) { return Bowl(x0, x1) + 0.5 * x0 * x1; };
  Function2 func(f);
  double x0 = 0.0;
  double x1 = 0.0;
  GradientDescent::Optimize(x0, x1, func, 0.0, 0.0, 200, 16, 1e-7, 1.0, 0.25, 0.25, 64, 16.0);
  // Minimum of the quadratic: 2(x0 - 0.3) + 0.5 x1 = 0, 4(x1 + 0.7) + 0.5 x0 = 0.
  const double expected0 = (0.6 + 0.5 * 0.7) / (2.0 - 0.0625);
  // Putting x1 = -0.7 - 0.125 x0 into the first equation gives x0 = 0.95 / 1.9375, about 0.4903,
  // and x1 about -0.7613. Neither is a multiple of the 0.25 grid step, so the descent has to close
  // the gap.
  const double expected1 = -0.7 - 0.125 * expected0;
  EXPECT_NEAR(x0, expected0, 1e-4);
  EXPECT_NEAR(x1, expected1, 1e-4);
}

// Once a step from rest improves nothing, every later step would repeat it: the descent stops there
// with the same point, however many steps it was allowed.
TEST(GradientDescent, EndsAtItsFixedPoint) {
  Recorder capped(Bowl);
  Recorder unbounded(Bowl);
  double x0 = 0.0;
  double x1 = 0.0;
  GradientDescent::Optimize(x0, x1, capped.func, 0.0, 0.0, 5000, 16, 1e-7, 1.0, 0.25, 0.25, 64, 16.0);
  double y0 = 0.0;
  double y1 = 0.0;
  GradientDescent::Optimize(y0, y1, unbounded.func, 0.0, 0.0, std::numeric_limits<int>::max(), 16, 1e-7, 1.0, 0.25,
                            0.25, 64, 16.0);
  EXPECT_EQ(y0, x0);
  EXPECT_EQ(y1, x1);
  // Equal evaluation lists show that the run capped at 5000 had already stopped by itself, not
  // merely come close.
  EXPECT_EQ(unbounded.points, capped.points);
  EXPECT_NEAR(x0, 0.3, 1e-4);
  EXPECT_NEAR(x1, -0.7, 1e-4);
}

TEST(GradientDescent, NoValidPointLeavesTheStart) {
  struct Case {
    const char* name;
    double value;
  };
  // The largest double is the marker for an invalid point, so it must be refused like NaN and
  // infinity although it is finite.
  for (const Case& c : {Case{"invalid", std::numeric_limits<double>::max()},
                        Case{"NaN", std::numeric_limits<double>::quiet_NaN()},
                        Case{"infinite", std::numeric_limits<double>::infinity()}}) {
    Function2 func([&c](double, double) { return c.value; });
    double x0 = 0.0;
    double x1 = 0.0;
    GradientDescent::Optimize(x0, x1, func, 1.5, -2.5, 10, 8, 1e-6, 0.1, 0.1, 0.1, 16, 16.0);
    EXPECT_EQ(x0, 1.5) << c.name;
    EXPECT_EQ(x1, -2.5) << c.name;
  }
}

TEST(GradientDescent, LineSearchSkipsNonFiniteTrials) {
  // Minus infinity beyond x0 = 1 would win every comparison; the full rate lands there, halved
  // rates land in the valley.
  Function2 func([](double x0, double x1) {
    return x0 > 1.0 ? -std::numeric_limits<double>::infinity() : (x0 - 0.9) * (x0 - 0.9) + x1 * x1;
  });
  double x0 = 0.0;
  double x1 = 0.0;
  GradientDescent::Optimize(x0, x1, func, 0.0, 0.0, 40, 12, 1e-7, 8.0, 1.0, 1.0, 1, 16.0);
  EXPECT_NEAR(x0, 0.9, 1e-3);
  EXPECT_NEAR(x1, 0.0, 1e-3);
}

}  // namespace
}  // namespace Dovra::Statistics
