// Costs of the scene core: building templates and running headless frames.

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneJson.h"

#include <benchmark/benchmark.h>

namespace engine {
namespace {

// Gives each frame and each physics step a small piece of work. The angle and velocity are left
// out of Reflect, so they are run-time state that a template does not set.
class BenchSpin : public Component {
 public:
  float speed = 1;
  Vector3 axis{0, 1, 0};
  template <class V>
  void Reflect(V& v) {
    v("speed", speed);
    v("axis", axis);
  }
  void Update() override { angle += speed * Time::DeltaTime(); }
  void FixedUpdate() override { velocity += 0.5f * Time::FixedDeltaTime(); }
  float angle = 0, velocity = 0;
};

class BenchLink : public Component {
 public:
  Ref<BenchSpin> spin;
  Ref<Transform> next;
  template <class V>
  void Reflect(V& v) {
    v("spin", spin);
    v("next", next);
  }
};

class BenchTag : public Component {
 public:
  std::string label = "coin";
  int value = 1;
  template <class V>
  void Reflect(V& v) {
    v("label", label);
    v("value", value);
  }
};

// Templates name their component types by string, so these names must match the "type" values in
// the JSON, and the types are registered before the template is parsed.
void RegisterBenchTypes() {
  auto& r = ComponentRegistry::Instance();
  r.Add<BenchSpin>("BenchSpin");
  r.Add<BenchLink>("BenchLink");
  r.Add<BenchTag>("BenchTag");
}

// A course-like template: 1,000 objects in rows of 10 under 100 groups, 3 components each.
std::shared_ptr<Template> ThousandObjectTemplate() {
  json::Json root = {{"name", "Course"}, {"children", json::Json::array()}};
  // Starts at 1 for the root, and groups count too. Each full group adds 11, so 90 groups bring it
  // to 991; the next group makes 992 and takes 8 items, which ends both loops at exactly 1000.
  int made = 1;
  for (int g = 0; g < 100 && made < 1000; ++g) {
    json::Json group = {{"name", "Group" + std::to_string(g)}, {"children", json::Json::array()}};
    ++made;
    for (int i = 0; i < 10 && made < 1000; ++i, ++made) {
      std::string name = "Item" + std::to_string(i);
      json::Json comps = json::Json::array();
      comps.push_back({{"type", "BenchSpin"}, {"fields", {{"speed", i * 0.5}, {"axis", {{"x", 0}, {"y", 1}, {"z", 0}}}}}});
      comps.push_back({{"type", "BenchTag"}, {"fields", {{"label", name}, {"value", i}}}});
      // The reference is a path below the root, such as "Group3/Item4", so it points at the
      // BenchSpin on the same item. Item names repeat between groups, and the group name keeps the
      // path unique.
      comps.push_back({{"type", "BenchLink"}, {"fields", {{"spin", {{"ref", "Group" + std::to_string(g) + "/" + name}}}}}});
      group["children"].push_back({{"name", name}, {"position", {{"x", i}, {"y", 0}, {"z", g}}}, {"components", comps}});
    }
    root["children"].push_back(group);
  }
  std::string error;
  auto t = Template::Parse(root.dump(), "Bench/Course", error);
  if (!t) Log::Error("bench template: {}", error);
  return t;
}

void BM_InstantiateThousandObjectTemplate(benchmark::State& state) {
  RegisterBenchTypes();
  auto t = ThousandObjectTemplate();
  Scene scene;
  for (auto _ : state) {
    GameObject* root = t->Instantiate(scene);
    benchmark::DoNotOptimize(root);
    // Destruction is left out of the measured time, and it keeps the scene from growing from one
    // iteration to the next.
    state.PauseTiming();
    scene.DestroyImmediate(root);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(1000);
}
BENCHMARK(BM_InstantiateThousandObjectTemplate)->Unit(benchmark::kMillisecond);

class Waiter : public Component {
 public:
  // Never finishes by itself, so the number of waiting routines stays the same for the whole run.
  Routine Loop(float seconds) {
    for (;;) co_await WaitForSeconds(seconds);
  }
};

// 1,000 components with frame and physics-step callbacks, 100 waiting routines, fixed 0.02 s frames.
void BM_HeadlessFrame(benchmark::State& state) {
  // Time is global, so it is reset here and again at the end to keep benchmarks from affecting
  // each other.
  Time::Reset();
  Time::SetFixedFrameTime(0.02f);
  Scene scene;
  FrameLoop loop(scene);
  for (int i = 0; i < 1000; ++i) scene.CreateObject("o" + std::to_string(i))->AddComponent<BenchSpin>();
  for (int i = 0; i < 100; ++i) {
    auto* w = scene.CreateObject("w" + std::to_string(i))->AddComponent<Waiter>();
    // The waits run from 0.05 to 0.14 s in ten steps, so the routines do not all wake in the same
    // frame.
    w->StartRoutine(w->Loop(0.05f + 0.01f * (i % 10)));
  }
  for (auto _ : state) loop.RunFrame(0.02f);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()));
  Time::Reset();
}
// A fixed count makes each run cover the same stretch of game time: 10000 frames of 0.02 s are 200
// s.
BENCHMARK(BM_HeadlessFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
