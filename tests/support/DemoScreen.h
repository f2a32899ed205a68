#pragma once
// A test screen of the UI toolkit: a title, a CJK message, three buttons that count clicks, a
// toggle and a scroll view of twenty rows. The app can show it; tests drive it.

#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

#include <array>

namespace engine::ui {

struct DemoScreen {
  Canvas* canvas = nullptr;
  Text* title = nullptr;
  Text* message = nullptr;
  Text* status = nullptr;
  std::array<Button*, 3> buttons{};
  Toggle* toggle = nullptr;
  ScrollRect* list = nullptr;
  std::array<int, 3> clicks{};
  int listClicks = 0;
};

// Builds the screen in `scene`; the returned record must outlive the screen (its listeners count
// into it).
void BuildDemoScreen(Scene& scene, DemoScreen& out);

}  // namespace engine::ui
