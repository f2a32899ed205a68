#include "statistics/Integration.h"

#include "statistics/NumberText.h"
#include "statistics/Statistics.h"
#include "statistics/StatisticsError.h"

#include <cmath>
#include <limits>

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

// Near a clamped positive end a density may grow without bound, like the gamma density of shape
// k < 1 (x^(k-1) at 0). Simpson's rule there samples the density at the clamp, where it is finite but
// huge, and cannot follow it through the intervals next to it: shape 0.5 integrated to 1.024. Such an
// end is recognised as a power law x^p, and the intervals near it are integrated by product
// integration: the quadratic through f / x^p at the three points, integrated exactly against x^p.

// How closely the slopes of ln f against ln x over the end interval's two halves must agree for it
// to count as a power law. Only a power law keeps that slope from one scale to the next; a function
// bounded at 0 has an inner slope (over the many octaves from the clamp to the midpoint) that
// vanishes against the outer one.
constexpr double kPowerLawAgreement = 0.1;
// Intervals starting within this many of their own widths from 0 are integrated against x^p; further
// out f is smooth enough for Simpson's rule.
constexpr double kSingularZoneWidths = 4.0;

// The exponent p of a power law that f follows towards 0 across the end interval i (x0 at the clamp
// next to 0), or NaN when it does not look like one with p < 0.
double SingularEndPower(const Interval& i) {
  if (!(i.x0 > 0.0 && i.y0 > 0.0 && i.y1 > 0.0 && i.y2 > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  const double inner = std::log(i.y1 / i.y0) / std::log(i.x1 / i.x0);
  const double outer = std::log(i.y2 / i.y1) / std::log(i.x2 / i.x1);
  if (!(outer < 0.0 && std::fabs(inner - outer) <= kPowerLawAgreement * -outer)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // The inner slope spans many octaves, so the smooth factor of f barely biases it.
  return inner;
}

// The integral over [from, i.x2] of x^p times the quadratic through (x_k, y_k / x_k^p), k = 0, 1, 2,
// from the moments of x^p and the Lagrange basis.
double ProductSimpson(const Interval& i, double p, double from) {
  const double xs[3] = {i.x0, i.x1, i.x2};
  const double ys[3] = {i.y0, i.y1, i.y2};
  double moment[3];
  for (int j = 0; j < 3; ++j) {
    const double e = p + j + 1.0;
    moment[j] = (std::pow(i.x2, e) - std::pow(from, e)) / e;
  }
  double area = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double a = xs[(k + 1) % 3];
    const double b = xs[(k + 2) % 3];
    // L_k(x) = (x - a)(x - b) / ((x_k - a)(x_k - b)) = (x^2 - (a + b) x + a b) / d.
    const double d = (xs[k] - a) * (xs[k] - b);
    area += ys[k] / std::pow(xs[k], p) * (moment[2] - (a + b) * moment[1] + a * b * moment[0]) / d;
  }
  return area;
}

struct Subdivision {
  const IFunction& func;
  int minIteration;
  int maxIteration;
  double epsilon;
  // The start of the intervals that may end in a singularity at 0 (NaN when none may): a positive
  // domain clamped next to 0.
  double clampedStart;
  std::vector<Interval> intervals;
  // The exponent the latest end interval showed (NaN: none). The left half is always built before
  // the right, and the end chain is refined before anything right of it, so the intervals near the
  // end see the estimate of the finest end interval so far, which also decides whether the
  // singularity is integrable at all (a coarse interval's smooth factor can push it past -1).
  double endPower = std::numeric_limits<double>::quiet_NaN();

  bool IntegrableEnd() const { return endPower > -1.0; }

  Interval Make(double x0, double x1, double x2, double y0, double y1, double y2) {
    Interval i = MakeInterval(x0, x1, x2, y0, y1, y2);
    if (std::isnan(clampedStart)) return i;
    if (x0 == clampedStart) {
      endPower = SingularEndPower(i);
      // The end interval takes the mass from 0 on: below the clamp lies a share the size of the
      // clamp's square root for shape 0.5, far above epsilon.
      if (IntegrableEnd()) i.area = ProductSimpson(i, endPower, 0.0);
    } else if (IntegrableEnd() && x0 <= kSingularZoneWidths * (x2 - x0)) {
      i.area = ProductSimpson(i, endPower, x0);
    }
    return i;
  }

  void CheckIntegrableEnd() const {
    if (endPower <= -1.0) {
      throw StatisticsError("func is not integrable at 0: it grows like x^" + FormatNumber(endPower));
    }
  }

  // The halves share their ends with the parent, so only the two new midpoints are evaluated.
  void Divide(int index, int depth) {
    const Interval parent = intervals[index];
    const double leftMid = (parent.x0 + parent.x1) * 0.5;
    const double rightMid = (parent.x1 + parent.x2) * 0.5;
    const Interval left = Make(parent.x0, leftMid, parent.x1, parent.y0, func.Evaluate(leftMid), parent.y1);
    const Interval right = Make(parent.x1, rightMid, parent.x2, parent.y1, func.Evaluate(rightMid), parent.y2);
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
  const bool clampedAtZero = func.DomainPositive() && xMin > 0.0 && xMin <= epsilon;
  Subdivision s{func, minIteration, maxIteration, epsilon,
                clampedAtZero ? xMin : std::numeric_limits<double>::quiet_NaN(), {}};
  const double xMid = (xMin + xMax) * 0.5;
  s.intervals.push_back(s.Make(xMin, xMid, xMax, func.Evaluate(xMin), func.Evaluate(xMid), func.Evaluate(xMax)));
  if (maxIteration > 0) s.Divide(0, 0);
  s.CheckIntegrableEnd();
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
