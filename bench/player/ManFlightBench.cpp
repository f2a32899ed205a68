// The cost of the flying man: one physics step (forward hints, flight control with all fifteen
// parts, world step) and one frame update of the control, over 10,000 steps of a flight from
// the jetpack template with the finger held and swept left and right.
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEventData.h"
#include "game/Level.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerState.h"
#include "player/ManControlJetpack.h"
#include "player/Player.h"
#include "player/PlayerTypes.h"
#include "services/AbTests.h"
#include "services/AbTestValueList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kSteps = 10000;
constexpr float kDt = 0.02f;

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
  static bool registered = [] {
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterPhysicsTypes(r);
    engine::RegisterRenderTypes(r);
    RegisterPlayerTypes(r);
    return true;
  }();
  (void)registered;
  engine::Log::SetMainThread();
  engine::Assets::SetRoot(JETFLIGHT_ASSETS);
  engine::Template::RegisterLoader();

  for (auto _ : state) {
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::PhysicsWorld world;
    engine::Physics::SetWorld(&world);
    engine::GameObject* ground = scene.CreateObject("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 4000});

    AbTests ab;
    ab.CreateEntries();
    ab.SetOverride("Breakable", "0");  // a whole man for the whole run
    ab.FetchAssigned(Dovra::HyperCasual::AbTestValueList(nullptr));
    auto t = engine::Assets::Load<engine::Template>("PlayerPrefabs/Jetpack");
    if (!t) {
      state.SkipWithError("PlayerPrefabs/Jetpack did not load");
      return;
    }
    engine::GameObject* root = t->Instantiate(scene, {0, 0.05f, -1500}, engine::Quaternion(1, 0, 0, 0));
    auto* player = root->GetComponent<Player>();
    auto* control = root->GetComponent<ManControlJetpack>();
    auto* level = scene.CreateObject("Level")->AddComponent<Level>();
    level->SetPlayerForTest(player);
    level->SetUpCourse();
    control->SetAbTestsForTest(&ab);
    player->ManualStart(nullptr, level);
    auto* handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
    Dovra::PointerState pointers;
    pointers.OnDown(0, {270, 430});

    Samples step, frame;
    step.us.reserve(kSteps);
    frame.us.reserve(kSteps);
    for (int i = 0; i < kSteps; ++i) {
      step.us.push_back(TimeUs([&] {
        level->UpdateForwardHints();
        player->ManualFixedUpdate(kDt, pointers);
        world.Simulate(kDt);
      }));
      engine::ui::PointerEventData e(nullptr);
      e.pointerId = 0;
      e.position = {270 + 60 * std::sin(i * 0.01f), 430};
      std::vector<engine::ui::RaycastResult> out;
      handler->Raycast(e, out);
      pointers.UpdatePositions(*handler);
      frame.us.push_back(TimeUs([&] { player->ManualUpdate(kDt, pointers); }));
    }
    state.counters["step_median_us"] = step.Quantile(0.5);
    state.counters["step_p99_us"] = step.Quantile(0.99);
    state.counters["frame_median_us"] = frame.Quantile(0.5);
    state.counters["frame_p99_us"] = frame.Quantile(0.99);
    state.counters["end_height_m"] = control->Position().y;
    state.counters["end_broken"] = control->BrokenCount;
    scene.Clear();
    engine::Physics::SetWorld(nullptr);
    engine::Scene::SetActive(nullptr);
  }
}
BENCHMARK(BM_ManFlight)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
