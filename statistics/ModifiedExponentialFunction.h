#pragma once
// The modified exponential density c e^(-(a x)^b) on x > 0 (b = 1 is the exponential density), with
// fits of a and b to a mean and variance or, by maximum likelihood, to a histogram.

#include "statistics/IFunction.h"
#include "statistics/IFunction2.h"
#include "statistics/Histogram.h"

#include <memory>
#include <vector>

namespace Dovra::Statistics {

class ModifiedExponentialFunction : public IFunction {
 public:
  // Settings of the numeric integration every fit runs for each trial density.
  struct IntegrationSettings {
    int domainEstimateIteration;
    double epsilon;
    int minIntegrationIteration;
    int maxIntegrationIteration;
  };

  // Squared relative distance of a trial density's mean and variance from the targets:
  // ((mean - average) / (average + 1))^2 + ((var - variance) / (variance + 1))^2.
  class ErrorFunc : public IFunction2 {
   public:
    ErrorFunc(double average, double variance, int domainEstimateIteration, double epsilon,
              int minIntegrationIteration, int maxIntegrationIteration);
    // The largest double for a parameter that is not positive (NaN included), which no search takes
    // as an improvement; otherwise builds the normalised density and keeps it as LastFunc.
    double Evaluate(double a, double b) override;
    // Forward differences.
    void PartialDifferentiate(double& da, double& db, double a, double b, double epsilon) override;
    const std::shared_ptr<ModifiedExponentialFunction>& LastFunc() const { return lastFunc; }

   private:
    double average;
    double variance;
    IntegrationSettings settings;
    std::shared_ptr<ModifiedExponentialFunction> lastFunc;
  };

  // Negative log-likelihood of the histogram: -(sum of count * (-(a binCenter)^b) + N ln c).
  class LikelihoodFunc : public IFunction2 {
   public:
    LikelihoodFunc(Histogram histogram, int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                   int maxIntegrationIteration);
    // Same parameter check and LastFunc as ErrorFunc.
    double Evaluate(double a, double b) override;
    // Central differences with half-step epsilon / 2.
    void PartialDifferentiate(double& da, double& db, double a, double b, double epsilon) override;
    const std::shared_ptr<ModifiedExponentialFunction>& LastFunc() const { return lastFunc; }

   private:
    Histogram histogram;
    IntegrationSettings settings;
    std::shared_ptr<ModifiedExponentialFunction> lastFunc;
  };

  // The density for a and b, normalised (c = 1, then Normalize).
  ModifiedExponentialFunction(double a, double b, int domainEstimateIteration, double epsilon,
                              int minIntegrationIteration, int maxIntegrationIteration);
  // Moment fit: see CalcParameters, also for the outer iteration count to pass.
  ModifiedExponentialFunction(double average, double variance, int domainEstimateIteration, double epsilon,
                              int minIntegrationIteration, int maxIntegrationIteration, int optimizeOuterIteration,
                              int optimizeInnerIteration, double optimizeSpeed);
  // Maximum-likelihood fit: from a = 1 / mean, b = 1, minimises LikelihoodFunc with Optimize, broad
  // grid steps broadSearchStepA and broadSearchStepB, 1024 broad iterations and cut multiplier 2, then
  // normalises. The caller's broad steps decide the grid; left at their defaults they are 0.1 and 0.05.
  // Logs "mExF: <a> <b> <c>".
  ModifiedExponentialFunction(const Histogram& histogram, int domainEstimateIteration, double epsilon,
                              int minIntegrationIteration, int maxIntegrationIteration, int optimizeOuterIteration,
                              int optimizeInnerIteration, double optimizeSpeed, double broadSearchStepA = 0.1,
                              double broadSearchStepB = 0.05);

  double Evaluate(double x) const override;
  double NonZeroHintX() const override { return 0.0; }
  bool DomainPositive() const override { return true; }

  // Divides c by the integral over the estimated domain.
  void Normalize(int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                 int maxIntegrationIteration);

  // -(a x)^b, the x-dependent part of ln f.
  double EvaluateLogVariablePart(double x) const;
  // d/da of -(a x)^b: -b x (a x)^(b - 1).
  double EvaluateLogPartialDerivativeA(double x) const;
  // d/db of -(a x)^b: -(a x)^b ln(a x).
  double EvaluateLogPartialDerivativeB(double x) const;

  // From a = 1 / average, b = 1, minimises ErrorFunc with Optimize (broad steps 0.1 and 0.1, 128 broad
  // iterations, cut multiplier 16, epsilon also as the differentiation step); c normalises the result.
  //
  // optimizeOuterIteration is a cap, not a budget to spend: the descent ends by itself at its fixed
  // point (a step from rest that finds no lower error), which gives the same (a, b) as running on.
  // The descent is slow along the valley the error has in (a, b): from exact moments at epsilon 1e-7,
  // (0.5, 1.5) is reached after about 100 outer steps, (2, 0.8) after 500, but (1, 2.5) needs about
  // 1500; 200 stop it at (1.0087, 2.438). Pass 2000 for a converged fit of shapes between b = 0.8 and
  // 2.5 (about 0.2 s); shapes far below b = 1 converge much more slowly still ((3, 0.5) is at
  // (2.80, 0.507) after 2000 steps).
  static void CalcParameters(double& a, double& b, double& c, double average, double variance,
                             int domainEstimateIteration, double epsilon, int minIntegrationIteration,
                             int maxIntegrationIteration, int optimizeOuterIteration, int optimizeInnerIteration,
                             double optimizeSpeed);

  // The moment error on a resolution x resolution grid centred on (1 / average, 1):
  // a_i = 1 / average + (i - (resolution - 1) / 2) aStep, b_j = 1 + (j - (resolution - 1) / 2) bStep,
  // with (resolution - 1) / 2 taken in floating point so an even grid is centred too. errors receives
  // every value, i outer and j inner, and each point is logged as "a\t b\t error". Returns the density
  // of the strictly smallest error with its a, b and error; null, 0, 0 and the largest double when no
  // point gave a valid density.
  static std::shared_ptr<ModifiedExponentialFunction> PlotError(double& minError, double& bestA, double& bestB,
                                                                std::vector<double>& errors, double average,
                                                                double variance, int domainEstimateIteration,
                                                                double epsilon, int minIntegrationIteration,
                                                                int maxIntegrationIteration, int resolution,
                                                                double aStep, double bStep);

  double A() const { return a; }
  double B() const { return b; }
  double C() const { return c; }

 private:
  double a = 0.0;
  double b = 0.0;
  double c = 1.0;
};

}  // namespace Dovra::Statistics
