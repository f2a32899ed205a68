/*
 * Builds the demo screen from the UI factory and wires its controls to one status line. Each click
 * listener raises a counter in the caller's record and then calls ShowStatus, which rewrites the
 * whole line from that record; the toggle's listener only calls ShowStatus. The counters are not
 * reset here, so a reused record carries its old counts into the new screen.
 */
#include "support/DemoScreen.h"

#include <fmt/format.h>

namespace engine::ui {

namespace {
void ShowStatus(DemoScreen& d) {
  d.status->text = fmt::format("A {}  B {}  C {}  列表 {}  {}", d.clicks[0], d.clicks[1], d.clicks[2], d.listClicks,
                               d.toggle && d.toggle->isOn() ? "ON" : "OFF");
}
}  // namespace

void BuildDemoScreen(Scene& scene, DemoScreen& d) {
  using namespace factory;
  d.canvas = CreateCanvas(scene, "DemoCanvas");
  Transform* root = d.canvas->transform();
  // A tint over the play area that lets pointers through to whatever lies behind the canvas.
  Image* background = CreateImage(scene, "Background", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.1f, 0.12f, 0.18f, 0.6f});
  background->rectTransform()->Stretch();
  background->raycastTarget = false;
  d.title = CreateText(scene, "Title", root, {0.5f, 1}, {0, -80}, {1000, 260}, "关卡\n12", 96);
  d.message = CreateText(scene, "Message", root, {0.5f, 1}, {0, -360}, {1000, 120}, "データを読み込めません", 56);
  d.status = CreateText(scene, "Status", root, {0.5f, 1}, {0, -480}, {1000, 80}, "", 44);
  const char* labels[3] = {"Start", "重试", "スキン"};
  // The x offsets come out as -340, 0 and 340; at 300 wide, that leaves a gap of 40 between
  // neighbours.
  for (int i = 0; i < 3; ++i) {
    d.buttons[static_cast<size_t>(i)] =
        CreateButton(scene, fmt::format("Button{}", i), root, {0.5f, 1}, {-340.0f + 340.0f * i, -600}, {300, 140},
                     labels[i]);
    // The index is captured by value because the loop variable is gone by the time a click
    // arrives.
    d.buttons[static_cast<size_t>(i)]->onClick.AddListener([&d, i] {
      ++d.clicks[static_cast<size_t>(i)];
      ShowStatus(d);
    });
  }
  Image* box = CreateImage(scene, "Toggle", root, {0.5f, 1}, {0, -800}, {120, 120}, {0.9f, 0.9f, 0.9f, 1});
  d.toggle = box->gameObject()->AddComponent<Toggle>();
  d.toggle->targetGraphic = box;
  Image* check = CreateImage(scene, "Check", box->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80}, {0.1f, 0.7f, 0.3f, 1});
  // The mark covers the middle of the box, so it lets pointers through to the toggle's own
  // graphic.
  check->raycastTarget = false;
  d.toggle->graphic = check;
  d.toggle->onValueChanged.AddListener([&d](bool) { ShowStatus(d); });

  d.list = CreateVerticalScrollView(scene, "List", root, {0.5f, 0}, {0, 80}, {900, 900});
  Transform* content = d.list->content->transform();
  for (int i = 0; i < 20; ++i) {
    Button* row = CreateButton(scene, fmt::format("Row{}", i), content, {0.5f, 1}, {0, 0}, {860, 120},
                               fmt::format("第 {} 行 Row {}", i + 1, i + 1), {0.25f, 0.3f, 0.4f, 1});
    row->onClick.AddListener([&d] {
      ++d.listClicks;
      ShowStatus(d);
    });
  }
  // The status text was created empty; this first call fills it once the toggle exists.
  ShowStatus(d);
}

}  // namespace engine::ui
