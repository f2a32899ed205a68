// What a break costs within its frame: the split loop on a box (the cuts alone), the whole
// shatter with its scene objects, and the physics step that first meets the fresh pieces (their
// convex hulls are built then).

#include "course/Shatterer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using engine::Vector3;

// A crate of 2 x 1 x 3 m hit at its centre with a size guide of 1: cut until the count is reached.
void BM_ShatterMeshBox(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto box = engine::MeshFactory::Builtin("Box");
  engine::Random::InitState(1);
  size_t pieces = 0;
  for (auto _ : state) {
    auto out = Shatterer::ShatterMesh(*box, Vector3(2, 1, 3), 1, Vector3(0.0f), 4, 1, 0.03f, count);
    pieces = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ShatterMeshBox)->Arg(5)->Arg(15)->Unit(benchmark::kMicrosecond);

struct Stage {
  Stage() {
    engine::Physics::SetWorld(&world);
    auto* ground = scene.CreateObject("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({50, 1, 50});
  }
  ~Stage() {
    scene.Clear();
    engine::Physics::SetWorld(nullptr);
  }
  engine::MeshRenderer* Crate() {
    auto* go = scene.CreateObject("Crate");
    go->transform()->SetPosition({0, 2, 0});
    go->transform()->SetLocalScale({2, 1, 3});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::MeshFactory::Builtin("Box"));
    r->SetSharedMaterial(std::make_shared<engine::Material>());
    return r;
  }
  engine::Scene scene;
  engine::PhysicsWorld world;
  std::shared_ptr<engine::Material> cap = std::make_shared<engine::Material>();
};

// The whole Break work of one frame: cuts, piece objects, renderers, convex colliders, bodies.
void BM_ShatterCrate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Log::SetStderrEnabled(false);
  Stage stage;
  engine::Random::InitState(1);
  for (auto _ : state) {
    engine::MeshRenderer* crate = stage.Crate();
    auto pieces = Shatterer::Shatter(crate, nullptr, stage.cap, Vector3(0.0f), 4, 1, 0.03f, count, 1, true);
    benchmark::DoNotOptimize(pieces);
    state.PauseTiming();
    for (auto* p : pieces) stage.scene.DestroyImmediate(p->gameObject());
    stage.scene.EndOfFrame();
    state.ResumeTiming();
  }
  engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_ShatterCrate)->Arg(5)->Arg(15)->Unit(benchmark::kMicrosecond);

// The physics step right after a break: the 15 pieces enter the world (hulls, compound bodies)
// and collide with each other and the ground for the first time.
void BM_PhysicsStepWithFreshPieces(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  Stage stage;
  engine::Random::InitState(1);
  stage.world.Simulate(0.02f);
  for (auto _ : state) {
    state.PauseTiming();
    auto pieces = Shatterer::Shatter(stage.Crate(), nullptr, stage.cap, Vector3(0.0f), 4, 1, 0.03f, 15, 1, true);
    stage.scene.EndOfFrame();
    state.ResumeTiming();
    stage.world.Simulate(0.02f);
    state.PauseTiming();
    for (auto* p : pieces) stage.scene.DestroyImmediate(p->gameObject());
    stage.world.Simulate(0.02f);
    state.ResumeTiming();
  }
  engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_PhysicsStepWithFreshPieces)->Unit(benchmark::kMicrosecond);

// The steps after that, with the 15 pieces settling on the ground.
void BM_PhysicsStepWithSettlingPieces(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  Stage stage;
  engine::Random::InitState(1);
  Shatterer::Shatter(stage.Crate(), nullptr, stage.cap, Vector3(0.0f), 4, 1, 0.03f, 15, 1, true);
  stage.scene.EndOfFrame();
  stage.world.Simulate(0.02f);
  for (auto _ : state) stage.world.Simulate(0.02f);
  engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_PhysicsStepWithSettlingPieces)->Unit(benchmark::kMicrosecond);

}  // namespace
