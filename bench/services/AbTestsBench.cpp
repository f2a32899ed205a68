// Start-up cost of registering this build's tests and reading the stored groups.
#include "services/AbTests.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AbTestsCreateAndFetch(benchmark::State& state) {
  // The log switch is global: it stays off during the timed loop and is turned on again
  // afterwards.
  engine::Log::SetStderrEnabled(false);
  const std::vector<std::string> stored = {"LevelTable_pexa4ma20", "SkinTable_11", "InitialBoost_0",
                                           "Camera3_2",            "SimpleUi_5",   "Coin_4"};
  for (auto _ : state) {
    // A fresh object per iteration makes registration start from nothing each time; its
    // construction and destruction are therefore timed too.
    AbTests tests;
    benchmark::DoNotOptimize(tests.CreateEntries());
    tests.FetchAssigned(Dovra::HyperCasual::AbTestValueList(&stored));
    benchmark::DoNotOptimize(tests.CoinVersion());
  }
  engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_AbTestsCreateAndFetch);

}  // namespace
