#pragma once
// Domain search, moments by integration and by sampling, the gamma function and text dumps of
// densities.

#include "statistics/IDistribution.h"
#include "statistics/IFunction.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Dovra::Statistics {

class Rand64;

class Statistics {
 public:
  // Walks outward from func.NonZeroHintX(), first down and then up, with steps epsilon, 2 epsilon,
  // 4 epsilon ..., until |func| falls below epsilon or maxIteration points were evaluated; with
  // maxIteration below 1 both ends stay at the hint. A positive domain clamps the lower end to
  // epsilon. Throws StatisticsError "func.Evaluate(x) is NaN" on a NaN.
  static void EstimateDistributionDomain(double& minX, double& maxX, const IFunction& func, int maxIteration,
                                         double epsilon);

  static double IntegrateDistribution(const IFunction& func, int domainEstimateIteration, double epsilon,
                                      int minIntegrationIteration, int maxIntegrationIteration);

  // Integral of x * f(x), adaptively.
  static double CalcDistributionAverage(const IFunction& func, double xMin, double xMax, double epsilon,
                                        int minIntegrationIteration, int maxIntegrationIteration);
  static double CalcDistributionAverage(const IFunction& func, int domainEstimateIteration, double epsilon,
                                        int minIntegrationIteration, int maxIntegrationIteration);
  // Integral of x^2 * f(x), adaptively.
  static double CalcDistributionSqAverage(const IFunction& func, double xMin, double xMax, double epsilon,
                                          int minIntegrationIteration, int maxIntegrationIteration);
  static double CalcDistributionSqAverage(const IFunction& func, int domainEstimateIteration, double epsilon,
                                          int minIntegrationIteration, int maxIntegrationIteration);
  // Estimates the domain once; avg = integral of x f, result = integral of x^2 f - avg^2.
  static double CalcDistributionVariance(double& avg, const IFunction& func, int domainEstimateIteration,
                                         double epsilon, int minIntegrationIteration, int maxIntegrationIteration);

  // Gamma(x) by integrating t^(s-1) e^-t, where s = x + n is the first step of the recurrence
  // Gamma(x) = Gamma(x + 1) / x above 1 (s = x for x > 1, s = x + 1 on (0, 1], as often as needed for
  // negative x); the result is Gamma(s) divided by x (x + 1) ... (s - 1). The integrand is evaluated in
  // log space, scaled to a peak of 1, so it never overflows; Gamma itself is +inf beyond x = 171.6 and
  // a signed 0 far left of 0. The domain search starts at the integrand's peak t = s - 1, or at 1 when
  // the peak lies below 1: the integrand vanishes at t = 0 for s > 1, and a search started there would
  // find an empty domain. Throws StatisticsError "GammaFunction(x) is a pole" for x = 0, -1, -2, ...
  static double GammaFunction(double x, int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                              int maxIntegrationIteration);
  // ln |Gamma(x)| by the same integral and recurrence, for arguments whose Gamma lies outside the
  // doubles (the gamma density of shape 200 needs Gamma(200), about 1e372). The same pole error.
  static double LogGammaFunction(double x, int domainEstimateIteration, double epsilon,
                                 int minIntegrationIteration, int maxIntegrationIteration);

  // Trapezoid rule over sampleCount equally spaced points from xMin to xMax (both included): area,
  // mean and variance of func taken as an unnormalised density. Fewer than two points give area 0.
  static void CalcProbabilityDensityAmounts(double& area, double& xAverage, double& xVariance, const IFunction& func,
                                            double xMin, double xMax, int sampleCount);

  // Mean and population variance of samples[offset .. offset + count), accumulated in double.
  // Throws std::out_of_range when that range does not lie inside samples.
  static void SampleProbabilityDensityAmounts(float& xAverage, float& xVariance, std::span<const float> samples,
                                              int offset, int count);
  // Smallest, largest, mean and population variance of sampleCount draws. Unlike the float overload
  // above, the variance is accumulated in a numerically stable way (Welford), so a mean far larger
  // than the spread does not swamp it.
  static void SampleProbabilityDensityAmounts(double& xMin, double& xMax, double& xAverage, double& xVariance,
                                              const IDistribution& dist, Rand64& random, std::int64_t sampleCount);
  static void SampleProbabilityDensityAmounts(double& xAverage, double& xVariance, const IDistribution& dist,
                                              Rand64& random, std::int64_t sampleCount);
  static double CalcSampledAverage(const IDistribution& dist, Rand64& random, std::int64_t sampleCount);

  // The dumps return their text and also write it to a file in the working directory. The file is
  // named by filaname, "a.csv" when it is empty. Only a plain file name is accepted: a name with a
  // folder part (a slash, an absolute path, "." or "..") is logged as an error and the text goes to
  // "a.csv" instead, so a caller's name never lands a file outside the working directory. A file
  // that cannot be written is logged as an error; the text is returned either way.

  // n lines "x, func1(x), func2(x)\n" for x from xMin to xMax in n equal steps (n = 1: x = xMin).
  static std::string DumpFunctions(const IFunction& func1, const IFunction& func2, double xMin, double xMax, int n,
                                   const std::string& filaname = {});
  // sampleCount lines: x = i * step + epsilon, then every function of funcs at x, all separated by
  // ", ", each line ended by "\n".
  static std::string DumpPositiveDistributionsToCsv(const std::vector<const IFunction*>& funcs, int sampleCount,
                                                    double step, double epsilon, const std::string& filaname = {});
};

}  // namespace Dovra::Statistics
