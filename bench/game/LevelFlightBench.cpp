// The real levels as the game plays them: one headless run of the whole game (the host, the game
// controller, the level, the autopilot flying the man, the physics) on every level of the normal
// table (Level1 to Level8, and the obstacle levels Level9 to Level15 with their movers, creatures
// and force fields), from the start to the end of the clearing run, with the physics engine's own
// step timed in the same run. Counters per level:
//   wall_ms           the run's frames (start-up excluded)
//   physics_step_ms   of which inside the physics engine's step (collision, solver, integration)
//   ours_share        the rest (game, host, our physics upkeep) as a share of wall_ms
//   step_us           the physics engine's step, per step
//   frame_us          a whole frame of one physics step (game, course objects, physics), per frame
//   realtime_x        game seconds per wall second
//   worst_frame_ms    the longest frame after the first (level changes included)
// The same seed and fixed frame time as the end-to-end flights, so every run flies the same.
#include "bench/app/GameRun.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void BM_LevelFlight(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("jetflight-bench-flight-" + std::to_string(::getpid()));
  double wall = 0, physics = 0, game = 0, worst = 0, steps = 0;
  int runs = 0;
  for (auto _ : state) {
    AppOptions o;
    o.headless = true;
    o.fixedDt = 0.02f;
    o.seed = 1;
    o.autopilot = true;
    o.level = static_cast<int32_t>(state.range(0));
    o.quitAfterLevels = 1;
    o.frames = 6000;
    o.abOverrides = {"Coin=4"};
    std::string error;
    auto report = RunGameForReport(o, dir, error);
    if (!report) {
      state.SkipWithError(error.c_str());
      return;
    }
    if ((*report)["levels"].empty() || (*report)["levels"][0]["result"] != "cleared") {
      state.SkipWithError("the level was not cleared");
      return;
    }
    const double frames = (*report)["frames"].get<double>();
    const double runWall = (*report)["wallSeconds"].get<double>() - (*report)["firstFrameMs"].get<double>() / 1000;
    state.SetIterationTime(runWall);
    wall += runWall;
    physics += (*report)["physicsStepSeconds"].get<double>();
    game += (*report)["gameSeconds"].get<double>();
    worst = std::max(worst, (*report)["frameMs"]["worst"].get<double>());
    steps += frames;  // one physics step a frame at this frame time
    ++runs;
  }
  std::filesystem::remove_all(dir);
  state.counters["wall_ms"] = 1000 * wall / runs;
  state.counters["physics_step_ms"] = 1000 * physics / runs;
  state.counters["ours_share"] = (wall - physics) / wall;
  state.counters["step_us"] = 1e6 * physics / steps;
  state.counters["frame_us"] = 1e6 * wall / steps;
  state.counters["realtime_x"] = game / wall;
  state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_LevelFlight)->DenseRange(0, 14)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
