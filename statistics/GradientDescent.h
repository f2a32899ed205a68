#pragma once
// Minimises a function of two variables: a flood search over a grid finds a good basin, then
// gradient descent with momentum and a halving line search refines the point.

#include "statistics/IFunction2.h"

#include <cstdint>
#include <set>
#include <utility>

namespace Dovra::Statistics {

class GradientDescent {
 public:
  struct SearchState {
    std::int32_t bestI0 = 2147483647;
    std::int32_t bestI1 = 2147483647;
    double bestY = 3.4028234663852886e38;
    std::int32_t currentIterationIndex = 0;
    std::set<std::pair<std::int32_t, std::int32_t>> history;
  };

  // Broad phase first, then up to maxOuterIteration descent steps. Each step takes the
  // forward-difference gradient with epsilon, adds momentum 0.9 of the last move and tries up to
  // maxInnerIteration rates starting at speed and halving; a NaN or infinite trial is skipped, and a
  // step that improves on nothing leaves the point and clears the momentum. When such a step started
  // from rest the descent ends there: every later step would repeat it exactly, so the result is the
  // one the full count gives, and a generous maxOuterIteration costs nothing once converged. Logs the
  // wall time of the call and of its evaluations and differentiations in whole milliseconds.
  static void Optimize(double& x0, double& x1, IFunction2& func, double initialX0, double initialX1,
                       int maxOuterIteration, int maxInnerIteration, double epsilon, double speed,
                       double broadSearchStep0, double broadSearchStep1, int broadSearchIterations,
                       double broadSearchCutThresholdMultiplier);

  // Depth-first flood over the grid (initialX0 + i0 * step0, initialX1 + i1 * step1) from (0, 0),
  // evaluating at most broadSearchIterations points. A point's four neighbours (i0 - 1, i0 + 1,
  // i1 - 1, i1 + 1 in that order) are visited when its value is below bestY times the cut multiplier.
  // The result is the best grid point; when no point evaluates below the single-precision maximum
  // (all NaN, or the objective's "invalid" answer, or no iterations) the start point is returned
  // rather than a point two billion steps away.
  static void SearchBroadPhase(double& x0, double& x1, IFunction2& func, double initialX0, double initialX1,
                               double broadSearchStep0, double broadSearchStep1, int broadSearchIterations,
                               double broadSearchCutThresholdMultiplier);
};

}  // namespace Dovra::Statistics
