// A ghost's work each frame: find the frames around the playback time and pose its fifteen parts
// and two burners. A level shows up to four ghosts.

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ghost/GhostPlayerJetpack.h"
#include "ghost/GhostTypes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GhostPoseUpdate(benchmark::State& state) {
  auto& r = engine::ComponentRegistry::Instance();
  engine::RegisterRenderTypes(r);
  RegisterGhostTypes(r);
  engine::Assets::SetRoot(JETFLIGHT_ASSETS);
  engine::Template::RegisterLoader();
  engine::Scene scene;
  auto t = engine::Assets::Load<engine::Template>("GhostPlayerPrefabs/Jetpack");
  if (!t) {
    state.SkipWithError("no ghost template");
    return;
  }
  // A 20 s run at ten frames a second, the man moving and turning.
  auto record = std::make_shared<GhostDataJetpack>();
  for (int i = 0; i < 200; ++i) {
    GhostDataJetpack::HistoryFrame f;
    f.Time = 0.1f * static_cast<float>(i + 1);
    for (auto* p : {&f.Head, &f.Chest, &f.Pelvis, &f.LeftHand, &f.RightHand, &f.LeftFoot, &f.RightFoot}) {
      p->Position = {0, 1, static_cast<float>(i)};
      p->Rotation = engine::Euler(0, static_cast<float>(i % 90), 0);
    }
    f.BurnerSizeL = f.BurnerSizeR = (i % 3) * 0.5f;
    record->AddFrame(f);
  }
  for (auto _ : state) {
    state.PauseTiming();
    scene.Clear();
    auto* ghost = t->Instantiate(scene)->GetComponent<GhostPlayerJetpack>();
    ghost->ManualStart(nullptr, record);
    state.ResumeTiming();
    for (int frame = 0; frame < 1000; ++frame) ghost->ManualUpdate(1.0f / 60);  // 16.7 s of play
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  scene.Clear();
}
BENCHMARK(BM_GhostPoseUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
