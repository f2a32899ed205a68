// The cost of the flying man: one physics step (forward hints, flight control with all fifteen
// parts, world step) and one frame update of the control, over 10,000 steps of a flight from
// the jetpack template with the finger held and swept left and right.
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "support/ManStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kSteps = 10000;

struct Samples {
  std::vector<double> us;
  double Quantile(double q) {
    std::sort(us.begin(), us.end());
    return us[static_cast<size_t>(q * (us.size() - 1))];
  }
};

template <class F>
double TimeUs(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ManFlight(benchmark::State& state) {
  engine::Log::SetMainThread();
  for (auto _ : state) {
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::PhysicsWorld world;
    engine::Physics::SetWorld(&world);
    {
      jetflight::testing::ManStage stage(scene, world);
      stage.BigGround({400, 1, 4000});
      // A whole man for the whole run.
      if (!stage.Spawn({0, 0.05f, -1500}, {{"Breakable", "0"}})) {
        state.SkipWithError("PlayerPrefabs/Jetpack did not load");
        return;
      }
      stage.Press(0, {270, 430});

      Samples step, frame;
      step.us.reserve(kSteps);
      frame.us.reserve(kSteps);
      for (int i = 0; i < kSteps; ++i) {
        step.us.push_back(TimeUs([&] { stage.Step(); }));
        stage.Move(0, {270 + 60 * std::sin(i * 0.01f), 430});
        stage.FeedPointers();
        frame.us.push_back(TimeUs([&] { stage.UpdateControl(); }));
      }
      state.counters["step_median_us"] = step.Quantile(0.5);
      state.counters["step_p99_us"] = step.Quantile(0.99);
      state.counters["frame_median_us"] = frame.Quantile(0.5);
      state.counters["frame_p99_us"] = frame.Quantile(0.99);
      state.counters["end_height_m"] = stage.control->Position().y;
      state.counters["end_broken"] = stage.control->BrokenCount;
    }
    scene.Clear();
    engine::Physics::SetWorld(nullptr);
    engine::Scene::SetActive(nullptr);
  }
}
BENCHMARK(BM_ManFlight)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
