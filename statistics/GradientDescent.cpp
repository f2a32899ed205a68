/*
 * Minimises in two stages that pass the point through x0 and x1: the grid flood writes its best
 * point there, and the descent then moves it in place. The descent accepts a move only when it
 * lowers the value at the current point. Both stages work through IFunction2 alone, and all search
 * state lives in local variables, so calls share nothing but the objective.
 */
#include "statistics/GradientDescent.h"

#include "engine/core/Log.h"
#include "statistics/NumberText.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace Dovra::Statistics {
namespace {

using Clock = std::chrono::steady_clock;

// Truncates rather than rounds, so 1.9 ms prints as 1.
std::string Milliseconds(Clock::duration d) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

void GradientDescent::Optimize(double& x0, double& x1, IFunction2& func, double initialX0, double initialX1,
                               int maxOuterIteration, int maxInnerIteration, double epsilon, double speed,
                               double broadSearchStep0, double broadSearchStep1, int broadSearchIterations,
                               double broadSearchCutThresholdMultiplier) {
  const auto start = Clock::now();
  // These two sums cover the descent only, while the logged total also includes the broad phase.
  Clock::duration evaluation{};
  Clock::duration differentiation{};
  SearchBroadPhase(x0, x1, func, initialX0, initialX1, broadSearchStep0, broadSearchStep1, broadSearchIterations,
                   broadSearchCutThresholdMultiplier);

  double vel0 = 0.0;
  double vel1 = 0.0;
  for (int outer = 0; outer < maxOuterIteration; ++outer) {
    auto t = Clock::now();
    const double y = func.Evaluate(x0, x1);
    evaluation += Clock::now() - t;

    const double m0 = 0.9 * vel0;
    const double m1 = 0.9 * vel1;
    double g0 = 0.0;
    double g1 = 0.0;
    t = Clock::now();
    func.PartialDifferentiate(g0, g1, x0, x1, epsilon);
    differentiation += Clock::now() - t;

    double rate = speed;
    double best = y;
    double chosen = 0.0;
    t = Clock::now();
    for (int inner = 0; inner < maxInnerIteration; ++inner) {
      // Momentum is applied in full at each rate and only the gradient part shrinks, so halving
      // leads towards x + m, not back to x. That is why a step can fail at all its rates while
      // momentum is present.
      const double trial = func.Evaluate(x0 + m0 - rate * g0, x1 + m1 - rate * g1);
      if (std::isfinite(trial)) {
        if (trial < best) {
          best = trial;
          chosen = rate;
        } else if (trial < y) {
          // An earlier, larger rate already did at least as well, so halving further is given up.
          // With y = 10 and trials 12, 7, 8 the search passes over 12, takes 7 and stops at 8,
          // leaving chosen = speed / 2.
          break;
        }
      }
      rate *= 0.5;
    }
    evaluation += Clock::now() - t;

    if (chosen == 0.0) {
      // From rest (no momentum) every later step would repeat this one exactly: the descent has
      // reached its fixed point, and the remaining iterations could only burn evaluations.
      if (m0 == 0.0 && m1 == 0.0) break;
      // The point stays put, so the next step retries from it along the plain gradient; only if
      // that fails too does the descent end.
      vel0 = 0.0;
      vel1 = 0.0;
    } else {
      vel0 = m0 - chosen * g0;
      vel1 = m1 - chosen * g1;
      x0 += vel0;
      x1 += vel1;
    }
  }
  engine::Log::Info("GradientDescent: " + Milliseconds(Clock::now() - start) + "ms (eval=" + Milliseconds(evaluation) +
                    "ms, diff=" + Milliseconds(differentiation) + "ms)");
}

void GradientDescent::SearchBroadPhase(double& x0, double& x1, IFunction2& func, double initialX0, double initialX1,
                                       double broadSearchStep0, double broadSearchStep1, int broadSearchIterations,
                                       double broadSearchCutThresholdMultiplier) {
  SearchState state;
  bool found = false;
  // Coordinates are computed from whole indexes instead of by adding steps, so rounding does not
  // build up and a point reached by two paths has the same key in history.
  auto gridX0 = [&](std::int32_t i0) { return initialX0 + i0 * broadSearchStep0; };
  auto gridX1 = [&](std::int32_t i1) { return initialX1 + i1 * broadSearchStep1; };

  // An explicit stack instead of recursion: the visiting order is the same, and a large iteration
  // budget cannot exhaust the call stack. Neighbours are pushed in reverse so the first pops first.
  std::vector<std::pair<std::int32_t, std::int32_t>> pending{{0, 0}};
  while (!pending.empty() && state.currentIterationIndex < broadSearchIterations) {
    const auto point = pending.back();
    pending.pop_back();
    // A point can be pushed by several neighbours before it is popped. Checking here drops the
    // repeats without spending the evaluation budget on them.
    if (!state.history.insert(point).second) continue;
    ++state.currentIterationIndex;
    const auto [i0, i1] = point;
    const double y = func.Evaluate(gridX0(i0), gridX1(i1));
    if (y < state.bestY) {
      state.bestI0 = i0;
      state.bestI1 = i1;
      state.bestY = y;
      found = true;
      engine::Log::Info("UpdateBest " + std::to_string(i0) + " " + std::to_string(i1) + " " +
                        FormatNumber(state.bestY) + " \t " + FormatNumber(gridX0(i0)) + " " + FormatNumber(gridX1(i1)));
    }
    // bestY is already updated here, so for positive values a multiplier above 1 lets a new best
    // spread. With bestY = 10 and multiplier 1.5, a value of 14 spreads and 16 does not. Below
    // zero such a multiplier puts the bar under bestY itself. A NaN fails the comparison and ends
    // its branch.
    if (y < state.bestY * broadSearchCutThresholdMultiplier) {
      pending.push_back({i0, i1 + 1});
      pending.push_back({i0, i1 - 1});
      pending.push_back({i0 + 1, i1});
      pending.push_back({i0 - 1, i1});
    }
  }

  x0 = found ? gridX0(state.bestI0) : initialX0;
  x1 = found ? gridX1(state.bestI1) : initialX1;
  engine::Log::Info("BroadSearchEnd: " + FormatNumber(x0) + " " + FormatNumber(x1) + " " + FormatNumber(state.bestY));
}

}  // namespace Dovra::Statistics
