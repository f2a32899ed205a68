/*
 * Builds the density from given parameters, or finds the parameters by descent and then
 * normalises. Both fits hand an objective to GradientDescent::Optimize, and the objective builds a
 * normalised trial density through the six-argument constructor for each valid pair it evaluates.
 * The descent yields only a and b, so c is computed afterwards from one more density at the
 * result. PlotError uses the same moment objective as CalcParameters but scans a grid instead of
 * descending, which shows the error surface around the descent's starting point.
 */
#include "statistics/ModifiedExponentialFunction.h"

#include "engine/core/Log.h"
#include "statistics/GradientDescent.h"
#include "statistics/NumberText.h"
#include "statistics/Statistics.h"

#include <cmath>

namespace Dovra::Statistics {
namespace {

// c for (a, b): the reciprocal of the integral of e^(-(a x)^b).
double NormalisingFactor(double a, double b, int domainEstimateIteration, double epsilon,
                         int minIntegrationIteration, int maxIntegrationIteration) {
  // A temporary density does the integration in its constructor; only its c is kept.
  return ModifiedExponentialFunction(a, b, domainEstimateIteration, epsilon, minIntegrationIteration,
                                     maxIntegrationIteration)
      .C();
}

}  // namespace

ModifiedExponentialFunction::ModifiedExponentialFunction(double a, double b, int domainEstimateIteration,
                                                         double epsilon, int minIntegrationIteration,
                                                         int maxIntegrationIteration)
    : a(a), b(b), c(1.0) {
  Normalize(domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration);
}

ModifiedExponentialFunction::ModifiedExponentialFunction(double average, double variance, int domainEstimateIteration,
                                                         double epsilon, int minIntegrationIteration,
                                                         int maxIntegrationIteration, int optimizeOuterIteration,
                                                         int optimizeInnerIteration, double optimizeSpeed) {
  // The members themselves are the output arguments, so the fit writes a, b and c in place.
  CalcParameters(a, b, c, average, variance, domainEstimateIteration, epsilon, minIntegrationIteration,
                 maxIntegrationIteration, optimizeOuterIteration, optimizeInnerIteration, optimizeSpeed);
}

ModifiedExponentialFunction::ModifiedExponentialFunction(const Histogram& histogram, int domainEstimateIteration,
                                                         double epsilon, int minIntegrationIteration,
                                                         int maxIntegrationIteration, int optimizeOuterIteration,
                                                         int optimizeInnerIteration, double optimizeSpeed,
                                                         double broadSearchStepA, double broadSearchStepB) {
  // With b = 1 the density is a e^(-a x), whose mean is 1 / a, so a histogram mean of 4 starts the
  // search at a = 0.25. The mean must be positive, or the start is not a valid parameter.
  const double startA = 1.0 / histogram.CalcAverage();
  LikelihoodFunc likelihood(histogram, domainEstimateIteration, epsilon, minIntegrationIteration,
                            maxIntegrationIteration);
  GradientDescent::Optimize(a, b, likelihood, startA, 1.0, optimizeOuterIteration, optimizeInnerIteration, epsilon,
                            optimizeSpeed, broadSearchStepA, broadSearchStepB, 1024, 2.0);
  // Computed afresh because likelihood.LastFunc() may belong to a shifted point of a difference
  // quotient and not to the final a and b.
  c = NormalisingFactor(a, b, domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration);
  engine::Log::Info("mExF: " + FormatNumber(a) + " " + FormatNumber(b) + " " + FormatNumber(c));
}

// At x = 0 the exponent is 0 for positive b, so the value is c itself. A negative x with a
// non-integer b makes pow return NaN, which is why the domain is reported as positive.
double ModifiedExponentialFunction::Evaluate(double x) const { return c * std::exp(EvaluateLogVariablePart(x)); }

void ModifiedExponentialFunction::Normalize(int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                                            int maxIntegrationIteration) {
  // The integrand is this object's Evaluate, which already includes the current c, so the division
  // rescales whatever c was: c = 2 with an integral of 4 becomes 0.5. c must not be 0 on entry, as
  // that would give 0 / 0.
  c /= Statistics::IntegrateDistribution(*this, domainEstimateIteration, epsilon, minIntegrationIteration,
                                         maxIntegrationIteration);
}

double ModifiedExponentialFunction::EvaluateLogVariablePart(double x) const { return -std::pow(a * x, b); }

double ModifiedExponentialFunction::EvaluateLogPartialDerivativeA(double x) const {
  // Needs x > 0 when b < 1: at 0 the power is infinite and the product with x is NaN.
  return -b * x * std::pow(a * x, b - 1.0);
}

double ModifiedExponentialFunction::EvaluateLogPartialDerivativeB(double x) const {
  // Needs a x > 0, since at 0 the product is 0 times minus infinity, a NaN. At a x = 1 the result
  // is 0 for any b.
  return -std::pow(a * x, b) * std::log(a * x);
}

// Being static, this works on the reference parameters a, b and c, not on members of the same
// names. The average must be positive, because its reciprocal is the starting a.
void ModifiedExponentialFunction::CalcParameters(double& a, double& b, double& c, double average, double variance,
                                                 int domainEstimateIteration, double epsilon,
                                                 int minIntegrationIteration, int maxIntegrationIteration,
                                                 int optimizeOuterIteration, int optimizeInnerIteration,
                                                 double optimizeSpeed) {
  ErrorFunc error(average, variance, domainEstimateIteration, epsilon, minIntegrationIteration,
                  maxIntegrationIteration);
  GradientDescent::Optimize(a, b, error, 1.0 / average, 1.0, optimizeOuterIteration, optimizeInnerIteration, epsilon,
                            optimizeSpeed, 0.1, 0.1, 128, 16.0);
  c = NormalisingFactor(a, b, domainEstimateIteration, epsilon, minIntegrationIteration, maxIntegrationIteration);
}

std::shared_ptr<ModifiedExponentialFunction> ModifiedExponentialFunction::PlotError(
    double& minError, double& bestA, double& bestB, std::vector<double>& errors, double average, double variance,
    int domainEstimateIteration, double epsilon, int minIntegrationIteration, int maxIntegrationIteration,
    int resolution, double aStep, double bStep) {
  // The same value ErrorFunc gives a refused pair; with the strict comparison below, such a pair
  // can never become the best.
  minError = 1.7976931348623157e308;
  bestA = 0.0;
  bestB = 0.0;
  errors.clear();
  std::shared_ptr<ModifiedExponentialFunction> best;
  ErrorFunc error(average, variance, domainEstimateIteration, epsilon, minIntegrationIteration,
                  maxIntegrationIteration);
  // For resolution 5 the centre is 2 and the offsets run from -2 to 2 steps; for 4 it is 1.5 and
  // they are -1.5, -0.5, 0.5 and 1.5, so an even grid has no point at the centre itself.
  const double centre = (resolution - 1) * 0.5;
  for (int i = 0; i < resolution; ++i) {
    for (int j = 0; j < resolution; ++j) {
      const double a = 1.0 / average + (i - centre) * aStep;
      const double b = 1.0 + (j - centre) * bStep;
      const double e = error.Evaluate(a, b);
      // Refused pairs are stored too, which keeps the value of (i, j) at index i * resolution + j.
      errors.push_back(e);
      engine::Log::Info(FormatNumber(a) + "\t " + FormatNumber(b) + "\t " + FormatNumber(e));
      if (e < minError) {
        minError = e;
        bestA = a;
        bestB = b;
        // An error below minError means the pair was accepted, so LastFunc is the density of this
        // very pair. Sharing ownership keeps it alive when the next Evaluate replaces the
        // objective's pointer.
        best = error.LastFunc();
      }
    }
  }
  return best;
}

}  // namespace Dovra::Statistics
