// The UI of a full main view (40 elements, 10 of them texts, sprites from one atlas): laying it
// out and building its draw list each frame, the batches it draws in, and a frame of pointer
// events with two fingers down.

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/EventSystem.h"
#include "support/FakePointerInput.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTypes.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerReceiver.h"
#include "ui/MultiPointerInputModule.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace engine;
using namespace engine::ui;

struct MainView {
  Canvas* canvas = nullptr;
  int elements = 0, texts = 0;
};

// Buttons with icons and labels, counters, a row of skin thumbnails in a layout group: the
// shape of the game's main view.
MainView BuildMainView(Scene& scene) {
  MainView v;
  v.canvas = factory::CreateCanvas(scene, "Canvas");
  Transform* root = v.canvas->transform();
  auto atlas = std::make_shared<Bitmap>(1024, 1024, Bitmap::Format::Rgba8);
  auto sprite = [&](int i) { return std::make_shared<Sprite>(atlas, Rect{float(i % 8) * 128, float(i / 8) * 128, 128, 128}); };
  auto image = [&](Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, int s) {
    Image* img = factory::CreateImage(scene, "Image", parent, anchor, pos, size);
    img->sprite = sprite(s);
    ++v.elements;
    return img;
  };
  auto text = [&](Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, const std::string& t) {
    factory::CreateText(scene, "Text", parent, anchor, pos, size, t, 48);
    ++v.elements;
    ++v.texts;
  };
  // Five buttons: background, icon, label (15 elements, 5 texts).
  const char* labels[5] = {"皮肤", "长关卡", "普通", "重试", "奖励"};
  for (int i = 0; i < 5; ++i) {
    Image* bg = image(root, {0, 0}, {60.0f + 200 * i, 200}, {180, 180}, 0);
    image(bg->transform(), {0.5f, 0.5f}, {0, 20}, {96, 96}, 1 + i);
    text(bg->transform(), {0.5f, 0}, {0, 10}, {180, 60}, labels[i]);
  }
  // Level counter, coin counter with icon, plus counter, timer (5 texts, 4 images).
  image(root, {0.5f, 1}, {0, -60}, {400, 200}, 10);
  text(root, {0.5f, 1}, {0, -80}, {400, 200}, "关卡\n12");
  image(root, {1, 1}, {-40, -60}, {80, 80}, 11);
  text(root, {1, 1}, {-140, -60}, {200, 80}, "1234");
  text(root, {1, 1}, {-140, -140}, {200, 80}, "+25");
  image(root, {0, 1}, {40, -60}, {240, 90}, 12);
  text(root, {0, 1}, {40, -60}, {240, 90}, "2:59");
  image(root, {0.5f, 0.5f}, {0, 300}, {600, 120}, 13);
  text(root, {0.5f, 0.5f}, {0, 300}, {600, 120}, "データを読み込めません");
  // Lock mark, reward badge and two new-skin marks.
  for (int i = 0; i < 4; ++i) image(root, {0, 0}, {100.0f + 200 * i, 330}, {48, 48}, 40 + i);
  // A row of twelve skin thumbnails under a horizontal layout group.
  RectTransform* row = factory::CreateElement(scene, "Skins", root, {0.5f, 0}, {0, 450}, {1000, 140});
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 8;
  ++v.elements;
  for (int i = 0; i < 11; ++i) image(row->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80}, 20 + i);
  return v;
}

class UiBenchScene {
 public:
  UiBenchScene() {
    Time::Reset();
    ScreenInfo s = Application::Screen();
    s.width = 1080;
    s.height = 1920;
    Application::SetScreen(s);
    Scene::SetActive(&scene);
    view = BuildMainView(scene);
  }
  ~UiBenchScene() { scene.Clear(); }
  Scene scene;
  MainView view;
};

void BM_MainViewLayoutAndDrawList(benchmark::State& state) {
  UiBenchScene s;
  DrawList list;
  Canvas::BuildAllDrawLists(list);  // glyphs rasterised once, as after the first frame
  for (auto _ : state) {
    Canvas::BuildAllDrawLists(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["elements"] = s.view.elements;
  state.counters["texts"] = s.view.texts;
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_MainViewLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_MainViewLayoutOnly(benchmark::State& state) {
  UiBenchScene s;
  for (auto _ : state) s.view.canvas->UpdateLayout();
}
BENCHMARK(BM_MainViewLayoutOnly)->Unit(benchmark::kMicrosecond);

// A changing CJK text every frame (a timer, a counter) costs a new layout.
void BM_TextRelayoutEveryFrame(benchmark::State& state) {
  UiBenchScene s;
  Text* t = factory::CreateText(s.scene, "Timer", s.view.canvas->transform(), {0.5f, 0.5f}, {0, 0}, {800, 200}, "", 64);
  DrawList list;
  int i = 0;
  for (auto _ : state) {
    t->text = fmt::format("关卡 {}\nデータ {}", i % 100, i % 7);
    ++i;
    Canvas::BuildAllDrawLists(list);
  }
}
BENCHMARK(BM_TextRelayoutEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_PointerEventsTwoFingers(benchmark::State& state) {
  UiBenchScene s;
  FakePointerInput input;
  PointerInputSource::SetCurrent(&input);
  GameObject* es = s.scene.CreateObject("EventSystem");
  auto* system = es->AddComponent<EventSystem>();
  es->AddComponent<Dovra::HyperCasual::MultiPointerInputModule>();
  GameObject* receiver = s.scene.CreateObject("Receiver");
  receiver->AddComponent<PointerReceiver>();
  s.scene.CreateObject("FullScreen")->AddComponent<Dovra::FullScreenInputHandler>()->receiver = receiver;
  system->Tick();
  input.TouchDown(0, {300, 1000});
  input.TouchDown(1, {800, 1000});
  float x = 0;
  for (auto _ : state) {
    x = x > 100 ? 0 : x + 1;
    input.TouchMove(0, {300 + x, 1000});
    input.TouchMove(1, {800 - x, 1000});
    system->Tick();
    input.EndFrame();
  }
  PointerInputSource::SetCurrent(nullptr);
}
BENCHMARK(BM_PointerEventsTwoFingers)->Unit(benchmark::kMicrosecond);

}  // namespace
