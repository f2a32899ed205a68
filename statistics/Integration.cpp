#include "statistics/Integration.h"

#include "statistics/NumberText.h"
#include "statistics/Statistics.h"

#include <cmath>

namespace Dovra::Statistics {
namespace {

using Interval = Integration::Interval;

Interval MakeInterval(double x0, double x1, double x2, double y0, double y1, double y2) {
  Interval i;
  i.x0 = x0;
  i.x1 = x1;
  i.x2 = x2;
  i.y0 = y0;
  i.y1 = y1;
  i.y2 = y2;
  i.area = Integration::IntegrateSimpson(x0, x1, x2, y0, y1, y2);
  return i;
}

struct Subdivision {
  const IFunction& func;
  int minIteration;
  int maxIteration;
  double epsilon;
  std::vector<Interval> intervals;

  // The halves share their ends with the parent, so only the two new midpoints are evaluated.
  void Divide(int index, int depth) {
    const Interval parent = intervals[index];
    const double leftMid = (parent.x0 + parent.x1) * 0.5;
    const double rightMid = (parent.x1 + parent.x2) * 0.5;
    const Interval left = MakeInterval(parent.x0, leftMid, parent.x1, parent.y0, func.Evaluate(leftMid), parent.y1);
    const Interval right = MakeInterval(parent.x1, rightMid, parent.x2, parent.y1, func.Evaluate(rightMid), parent.y2);
    // Relative to the magnitude of the area: with the signed area an interval of area -1 or less made
    // the denominator zero or negative, and every such interval "converged" at once.
    const double relativeError =
        std::fabs(parent.area - (left.area + right.area)) / (std::fabs(parent.area) + 1.0);
    // Written as "not at or above" so that a NaN error counts as converged instead of dividing forever.
    const bool converged = !(relativeError >= epsilon);
    if (depth >= minIteration && (converged || depth >= maxIteration)) return;

    const int n = static_cast<int>(intervals.size());
    intervals.push_back(left);
    intervals.push_back(right);
    intervals[index].leftIndex = n;
    intervals[index].rightIndex = n + 1;
    if (depth + 1 < maxIteration) {
      Divide(n, depth + 1);
      Divide(n + 1, depth + 1);
    }
    intervals[index].area = intervals[n].area + intervals[n + 1].area;
  }

  void WriteCdf(std::vector<CdfEntry>& cdf) const {
    cdf.clear();
    double sum = 0.0;
    std::vector<int> stack{0};
    while (!stack.empty()) {
      const Interval& i = intervals[stack.back()];
      stack.pop_back();
      if (i.leftIndex < 0) {
        sum += i.area;
        cdf.push_back({i.x2, sum});
      } else {
        stack.push_back(i.rightIndex);
        stack.push_back(i.leftIndex);
      }
    }
  }
};

}  // namespace

std::string Integration::Interval::ToString() const {
  return "Interval(" + FormatNumber(x0) + "," + FormatNumber(x1) + "," + FormatNumber(x2) + ") y(" +
         FormatNumber(y0) + "," + FormatNumber(y1) + "," + FormatNumber(y2) + ") area=" + FormatNumber(area) +
         " left=" + std::to_string(leftIndex) + " right=" + std::to_string(rightIndex);
}

// The midpoint is implied by the two ends; it is part of the signature so that an interval passes
// its fields straight through.
double Integration::IntegrateSimpson(double x0, [[maybe_unused]] double x1, double x2, double y0, double y1,
                                     double y2) {
  return (x2 - x0) * (y0 + 4.0 * y1 + y2) / 6.0;
}

double Integration::IntegrateAdaptive(const IFunction& func, double xMin, double xMax, int minIteration,
                                      int maxIteration, double epsilon, std::vector<CdfEntry>* cdfOut) {
  Subdivision s{func, minIteration, maxIteration, epsilon, {}};
  const double xMid = (xMin + xMax) * 0.5;
  s.intervals.push_back(
      MakeInterval(xMin, xMid, xMax, func.Evaluate(xMin), func.Evaluate(xMid), func.Evaluate(xMax)));
  if (maxIteration > 0) s.Divide(0, 0);
  if (cdfOut) s.WriteCdf(*cdfOut);
  return s.intervals[0].area;
}

double Integration::IntegrateAdaptive(const IFunction& func, int domainEstimateIteration, double epsilon,
                                      int minIteration, int maxIteration, std::vector<CdfEntry>* cdfOut) {
  double xMin = 0.0;
  double xMax = 0.0;
  Statistics::EstimateDistributionDomain(xMin, xMax, func, domainEstimateIteration, epsilon);
  return IntegrateAdaptive(func, xMin, xMax, minIteration, maxIteration, epsilon, cdfOut);
}

}  // namespace Dovra::Statistics
