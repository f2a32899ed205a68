// The real game's frame in software at a phone's half resolution: the whole game (host, game
// controller, level, interface, the autopilot flying the man) in a 540x960 window under SDL's
// offscreen driver (Mesa llvmpipe), flying Level3 for six seconds at 60 frames a second, with the
// quality held at the rung of the quality ladder the argument gives (0: the top, MSAA 4 at a
// 160 dpi screen's full size; 2: the same without MSAA). Counters:
//   frame_ms, p99_ms   median and 99th percentile of the frames' work after the first (game,
//                      3D render, interface, swap), as the run report measures them
//   worst_ms           the longest of them
//   cpu_ms             the processor time of all the game's threads per frame (the software
//                      renderer draws on many), the figure a busy machine stretches least
//   msaa               the samples the driver gave
// The same seed and A/B values as the end-to-end flights, so every run flies and draws the same.
#include "bench/app/GameRun.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Argument: the quality rung.
void BM_LevelFrame(benchmark::State& state) {
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto dir = std::filesystem::temp_directory_path() / ("jetflight-bench-frame-" + std::to_string(::getpid()));
  double median = 0, p99 = 0, worst = 0, cpu = 0, msaa = 0;
  int runs = 0;
  for (auto _ : state) {
    AppOptions o;
    o.width = 540;
    o.height = 960;
    o.fixedDt = 1.0f / 60;
    o.seed = 1;
    o.autopilot = true;
    o.level = 2;
    o.frames = 360;
    o.qualityRung = static_cast<int32_t>(state.range(0));
    o.abOverrides = {"Coin=4"};
    std::string error;
    auto report = RunGameForReport(o, dir, error);
    if (!report) {
      state.SkipWithError((error + " (no offscreen GL ES 3.0 context?)").c_str());
      break;
    }
    median += (*report)["frameMs"]["median"].get<double>();
    p99 += (*report)["frameMs"]["p99"].get<double>();
    worst = std::max(worst, (*report)["frameMs"]["worst"].get<double>());
    cpu += (*report)["cpuMsPerFrame"].get<double>();
    msaa = (*report)["render"]["msaaSamples"].get<double>();
    ++runs;
  }
  std::filesystem::remove_all(dir);
  if (runs == 0) return;
  state.counters["frame_ms"] = median / runs;
  state.counters["p99_ms"] = p99 / runs;
  state.counters["worst_ms"] = worst;
  state.counters["cpu_ms"] = cpu / runs;
  state.counters["msaa"] = msaa;
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("rung")
    ->Arg(0)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
