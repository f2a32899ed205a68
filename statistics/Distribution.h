#pragma once
// Any density made samplable: its domain, integral and cumulative table are computed once at
// construction, and a draw inverts the table by bisection and linear interpolation.

#include "statistics/CdfEntry.h"
#include "statistics/IDistribution.h"
#include "statistics/IFunction.h"

#include <memory>
#include <vector>

namespace Dovra::Statistics {

class Distribution : public IFunction, public IDistribution {
 public:
  // Estimates the domain of func, integrates it adaptively over that domain and scales the leaves'
  // running sums to a table ending at 1, preceded by (RangeMin, 0) so that draws in the first leaf
  // interpolate instead of all landing on RangeMin. Logs "Distribution N=<entries> [<min>, <max>]
  // sum=<area>", the entries counting that first point.
  Distribution(std::shared_ptr<const IFunction> func, int domainEstimateIteration, double epsilon,
               int minIntegrationIteration, int maxIntegrationIteration);

  double Evaluate(double x) const override { return func->Evaluate(x); }
  double NonZeroHintX() const override { return func->NonZeroHintX(); }
  bool DomainPositive() const override { return func->DomainPositive(); }

  // InvFunc of one uniform draw.
  double Sample(Rand64& random) const override;

  // The x whose cumulative value is y: RangeMin below the first entry, RangeMax from the last entry
  // on, linear between the two entries around y otherwise.
  double InvFunc(double y) const { return InvFunc(cdf, xMin, xMax, y); }
  static double InvFunc(const std::vector<CdfEntry>& table, double rangeMin, double rangeMax, double y);

  // Despite its name: the index of the LAST entry whose cdf is <= y, or -1 when even the first entry
  // exceeds y (also for an empty table). The table must be sorted by cdf.
  static int FindFirstGreaterEqual(const std::vector<CdfEntry>& table, double y);

  double RangeMin() const { return xMin; }
  double RangeMax() const { return xMax; }
  const std::vector<CdfEntry>& Cdf() const { return cdf; }

 private:
  std::shared_ptr<const IFunction> func;
  std::vector<CdfEntry> cdf;
  double xMin = 0.0;
  double xMax = 0.0;
};

}  // namespace Dovra::Statistics
