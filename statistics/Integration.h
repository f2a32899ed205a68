#pragma once
// Adaptive Simpson integration over a flat list of intervals, optionally leaving the cumulative table
// of the leaves behind so that a density can be sampled by inverting it.

#include "statistics/CdfEntry.h"
#include "statistics/IFunction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dovra::Statistics {

class Integration {
 public:
  // One interval of the subdivision: begin, midpoint and end with the function there, the Simpson
  // area (or, for an inner interval, the sum of its halves) and the list indexes of its two halves
  // (-1 for a leaf).
  struct Interval {
    double x0 = 0.0, x1 = 0.0, x2 = 0.0;
    double y0 = 0.0, y1 = 0.0, y2 = 0.0;
    double area = 0.0;
    std::int32_t leftIndex = -1;
    std::int32_t rightIndex = -1;

    // "Interval(x0,x1,x2) y(y0,y1,y2) area=A left=L right=R", numbers as FormatNumber writes them.
    std::string ToString() const;
  };

  // (x2 - x0) * (y0 + 4 * y1 + y2) / 6.
  static double IntegrateSimpson(double x0, double x1, double x2, double y0, double y1, double y2);

  // Integrates func over [xMin, xMax]. An interval is halved until the depth reaches minIteration and
  // after that only while its halves change the area by epsilon or more relative to (|area| + 1); no
  // interval is halved at depth maxIteration or deeper (maxIteration 0: one Simpson estimate).
  // When cdfOut is given it is replaced by one entry per leaf, left to right: the leaf's end and the
  // running sum of leaf areas, so the last entry is (xMax, total).
  //
  // A positive-domain func integrated from its clamped end (0 < xMin <= epsilon, as the domain search
  // leaves it) may grow without bound towards 0, like the gamma density of shape below 1. When the
  // end interval shows a power law x^p, p < 0 (the slope of ln f against ln x the same over both its
  // halves), the intervals within four widths of 0 are integrated against x^p (product integration
  // of the quadratic through f / x^p) instead of by Simpson's rule, and the end interval's area
  // counts from 0, the share below the clamp included. For p <= -1 it throws StatisticsError "func is
  // not integrable at 0: it grows like x^p". Functions bounded at 0 are integrated as before.
  static double IntegrateAdaptive(const IFunction& func, double xMin, double xMax, int minIteration,
                                  int maxIteration, double epsilon, std::vector<CdfEntry>* cdfOut = nullptr);
  // The same over the domain that Statistics::EstimateDistributionDomain finds for func.
  static double IntegrateAdaptive(const IFunction& func, int domainEstimateIteration, double epsilon,
                                  int minIteration, int maxIteration, std::vector<CdfEntry>* cdfOut = nullptr);
};

}  // namespace Dovra::Statistics
