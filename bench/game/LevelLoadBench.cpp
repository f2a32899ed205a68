// Loading one level as the game controller does it: building the level template into the scene,
// laying out its coins and starting it (player, gates, layers, course curve, light). The template
// itself is parsed once and cached, as in the game after the first attempt.
#include "course/CourseTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/Level.h"
#include "game/Main.h"
#include "player/Player.h"
#include "services/AbTestValueList.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const char* const kLevels[] = {"Levels/Level1", "Levels/Level2", "Levels/Level3", "Levels/Level4",  "Levels/Level5",
                               "Levels/Level6", "Levels/Level7", "Levels/Level8", "LongLevels/LongLevel1",
                               "LongLevels/LongLevel2"};

// The library calls BM_LevelLoad many times, for ten levels and five repetitions, so the static
// flag keeps the registrations to one per process. The asset root and the template loader have to
// be in place before BM_LevelLoad calls Assets::Load.
void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetLevel(engine::LogType::Warning);
  engine::Assets::SetRoot(JETFLIGHT_ASSETS);
  engine::Template::RegisterLoader();
  auto& r = engine::ComponentRegistry::Instance();
  engine::RegisterRenderTypes(r);
  engine::RegisterPhysicsTypes(r);
  RegisterCourseTypes(r);
  RegisterGameTypes(r);
  r.Add<Player>("Player");
  auto dir = std::filesystem::temp_directory_path() / "jetflight-bench-levels";
  std::filesystem::create_directories(dir);
  engine::Application::SetPersistentDataPath(dir.string());
}

void BM_LevelLoad(benchmark::State& state) {
  SetUpOnce();
  const char* path = kLevels[state.range(0)];
  state.SetLabel(path);
  std::string error;
  auto player = engine::Template::Parse(R"({"name": "Man", "tag": "Player", "components": [
      {"type": "Player"}, {"type": "Rigidbody"}, {"type": "SphereCollider", "fields": {"radius": 0.5}}]})",
                                        "Bench/Man", error);
  auto levelTemplate = engine::Assets::Load<engine::Template>(path);
  if (!levelTemplate || !player) {
    state.SkipWithError("level or player template missing");
    return;
  }
  // One set of test values serves the whole run: the Coin override goes in before FetchAssigned,
  // and main gets the finished set in each iteration.
  AbTests tests;
  tests.CreateEntries();
  tests.SetOverride("Coin", "6");
  tests.FetchAssigned(Dovra::HyperCasual::AbTestValueList(nullptr));
  size_t coins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::PhysicsWorld world;
    engine::Physics::SetWorld(&world);
    auto* main = scene.CreateObject("Main")->AddComponent<Main>();
    main->SetAbTestsForTest(tests);
    state.ResumeTiming();

    // The measured work is Instantiate and ManualStart together; scene, world and Main were made
    // while the timer was paused.
    engine::GameObject* go = levelTemplate->Instantiate(scene, main->transform());
    auto* level = go->GetComponent<Level>();
    level->ManualStart(main, "", player, nullptr);
    // Read before scene.Clear(), after which level must not be used; the counter shows the last
    // iteration's value.
    coins = level->Coins().size();
    benchmark::DoNotOptimize(level);

    state.PauseTiming();
    // The scene is emptied while its world is still the current one, and the global pointers are
    // reset before the locals they point to go out of scope.
    scene.Clear();
    engine::Physics::SetWorld(nullptr);
    engine::Scene::SetActive(nullptr);
    state.ResumeTiming();
  }
  state.counters["coins"] = static_cast<double>(coins);
}
// The range 0 to 9 is the index into kLevels, so it has to grow or shrink with that table; an
// index of 10 would read past its end.
BENCHMARK(BM_LevelLoad)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
