// Cost of the statistics toolkit's heavy operations: building a sampling table, drawing, fitting.
#include "engine/core/Log.h"
#include "statistics/Distribution.h"
#include "statistics/ModifiedExponentialFunction.h"
#include "statistics/NormalDistribution.h"
#include "statistics/Rand64.h"
#include "statistics/Statistics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace Dovra::Statistics;

constexpr int kDomainIterations = 64;
constexpr int kMinIterations = 4;
constexpr int kMaxIterations = 22;
constexpr int kDraws = 1000000;

// The toolkit logs every construction and fit; the benchmarks keep the formatting cost but not the
// terminal output.
void QuietLog() { engine::Log::SetStderrEnabled(false); }

// Only the const overload of DoNotOptimize: with GCC the mutable one can corrupt a double it holds
// (google/benchmark issue 903).
template <typename T>
void Keep(const T& value) {
  benchmark::DoNotOptimize(value);
}

// Argument: the integration epsilon as a negative power of ten.
void BM_DistributionBuildNormal(benchmark::State& state) {
  QuietLog();
  const double epsilon = std::pow(10.0, -static_cast<double>(state.range(0)));
  const auto normal = std::make_shared<NormalFunction>(1.0, 4.0);
  std::size_t entries = 0;
  for (auto _ : state) {
    const Distribution d(normal, kDomainIterations, epsilon, kMinIterations, kMaxIterations);
    entries = d.Cdf().size();
    Keep(entries);
  }
  state.counters["cdfEntries"] = static_cast<double>(entries);
}
BENCHMARK(BM_DistributionBuildNormal)->Arg(6)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_SampleMillionFromNormalTable(benchmark::State& state) {
  QuietLog();
  const Distribution d(std::make_shared<NormalFunction>(1.0, 4.0), kDomainIterations, 1e-9, kMinIterations,
                       kMaxIterations);
  Rand64 random(12345);
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) sum += d.Sample(random);
    Keep(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_SampleMillionFromNormalTable)->Unit(benchmark::kMillisecond);

void BM_SampleMillionBoxMuller(benchmark::State& state) {
  QuietLog();
  const NormalDistribution d(1.0, 4.0);
  Rand64 random(12345);
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) sum += d.Sample(random);
    Keep(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_SampleMillionBoxMuller)->Unit(benchmark::kMillisecond);

// Arguments: outer iterations, inner iterations, speed in tenths. The target moments are those of
// a = 0.5, b = 1.5.
void BM_ModifiedExponentialMomentFit(benchmark::State& state) {
  QuietLog();
  constexpr double kEpsilon = 1e-7;
  constexpr int kFitMaxIterations = 20;
  const ModifiedExponentialFunction target(0.5, 1.5, kDomainIterations, kEpsilon, kMinIterations, kFitMaxIterations);
  double mean = 0.0;
  const double variance = Statistics::CalcDistributionVariance(mean, target, kDomainIterations, kEpsilon,
                                                               kMinIterations, kFitMaxIterations);
  const int outer = static_cast<int>(state.range(0));
  const int inner = static_cast<int>(state.range(1));
  const double speed = static_cast<double>(state.range(2)) / 10.0;
  double a = 0.0;
  double b = 0.0;
  for (auto _ : state) {
    const ModifiedExponentialFunction fit(mean, variance, kDomainIterations, kEpsilon, kMinIterations,
                                          kFitMaxIterations, outer, inner, speed);
    a = fit.A();
    b = fit.B();
    Keep(a);
  }
  state.counters["a"] = a;
  state.counters["b"] = b;
}
// The last case is the cap the fit needs to converge; the descent stops by itself well before it.
BENCHMARK(BM_ModifiedExponentialMomentFit)
    ->Args({50, 10, 1})
    ->Args({200, 20, 10})
    ->Args({2000, 20, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace
