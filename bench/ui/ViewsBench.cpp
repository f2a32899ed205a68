// The busiest screen of the game per frame: the full main view (coin counter, buttons) at the end
// of a level with the stars shown and 20 coins flying into the counter, from the shipped
// template and atlas: its update, layout and draw list; and the same view at a level's start.

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTypes.h"
#include "support/FakeUiMain.h"
#include "ui/JetflightUiTypes.h"
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/MainUIView.h"
#include "ui/views/UIViewRoot.h"
#include "ui/views/ViewTypes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

class ViewBenchScene {
 public:
  ViewBenchScene() {
    Time::Reset();
    ScreenInfo s = Application::Screen();
    s.width = 540;
    s.height = 960;
    Application::SetScreen(s);
    Scene::SetActive(&scene);
    Assets::SetRoot(JETFLIGHT_ASSETS);
    Template::RegisterLoader();
    ui::SpriteAtlas::RegisterLoader();
    auto& r = ComponentRegistry::Instance();
    ui::RegisterUiTypes(r);
    RegisterJetflightUiTypes(r);
    RegisterViewTypes(r);
    canvas = ui::factory::CreateCanvas(scene, "Canvas");
    GameObject* go = scene.CreateObject("UIViewRoot", canvas->transform());
    ui::EnsureRectTransform(go)->Stretch();
    auto* root = go->AddComponent<UIViewRoot>();
    main.SetAb({{"SimpleUi", "0"}, {"Coin", "6"}});
    main.levelIndex = 12;
    main.userData.coins = 1234;
    view = root->LoadUIView<MainUIView>();
    if (view) view->ManualStart(&main);
  }
  ~ViewBenchScene() {
    scene.Clear();
    Assets::Reset();
  }
  // One frame of the view as the level drives it, then the interface's draw list.
  void Frame(ui::DrawList& list) {
    view->ManualUpdate(1.0f / 60, nullptr, ended);
    scene.EndOfFrame();
    ui::Canvas::BuildAllDrawLists(list);
  }

  Scene scene;
  jetflight::testing::FakeUiMain main;
  ui::Canvas* canvas = nullptr;
  MainUIView* view = nullptr;
  bool ended = false;
};

void Report(benchmark::State& state, const ui::DrawList& list) {
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
}

void BM_MainViewAtLevelStart(benchmark::State& state) {
  ViewBenchScene s;
  if (!s.view) return state.SkipWithError("no MainUIView template");
  ui::DrawList list;
  s.Frame(list);  // glyphs rasterised once, as after the first frame
  for (auto _ : state) {
    s.Frame(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  Report(state, list);
}
BENCHMARK(BM_MainViewAtLevelStart)->Unit(benchmark::kMicrosecond);

// Stars shown, the coin line counted up, 20 coins in the air (restarted whenever they land).
void BM_MainViewResultWithCoinsFlying(benchmark::State& state) {
  ViewBenchScene s;
  if (!s.view) return state.SkipWithError("no MainUIView template");
  s.ended = true;
  s.view->PlayCoinGetAnimation(1.0f, 20, false);
  ui::DrawList list;
  // Up to the moment the coins leave the stars' panel.
  for (int i = 0; i < 90; ++i) s.Frame(list);
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 60 == 0) {
      s.view->coinGetUiAnimation->Clear();
      s.view->coinGetUiAnimation->Play(20, 1, s.view->transform()->Position(), 0, nullptr);
    }
    s.Frame(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  Report(state, list);
}
BENCHMARK(BM_MainViewResultWithCoinsFlying)->Unit(benchmark::kMicrosecond);

}  // namespace
