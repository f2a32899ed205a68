#pragma once
// A scene with the UI event stage installed, a scriptable pointer source and a portrait phone
// screen. Frame(): runs one frame with the input set up for it, then rolls the input on.

#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "support/FakePointerInput.h"
#include "engine/ui/UiTypes.h"
#include "support/SceneFixture.h"

namespace engine::ui::testing {

class UiFixture : public engine::testing::SceneFixture {
 protected:
  UiFixture() {
    InstallUi(loop);
    PointerInputSource::SetCurrent(&input);
    SetScreen(1080, 1920);
    Application::SetFocus(true);
  }
  ~UiFixture() override {
    PointerInputSource::SetCurrent(nullptr);
    Application::SetScreen(saved_);
    Application::SetFocus(true);
  }
  static void SetScreen(int w, int h, float dpi = 160) {
    ScreenInfo s = Application::Screen();
    s.width = w;
    s.height = h;
    s.dpi = dpi;
    Application::SetScreen(s);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      RunFrames(1);
      input.EndFrame();
    }
  }
  // Screen position of the centre of an element.
  static Vector2 CenterOf(Component* c) {
    return EnsureRectTransform(c->gameObject())->WorldRect().center();
  }

  FakePointerInput input;

 private:
  ScreenInfo saved_ = Application::Screen();
};

}  // namespace engine::ui::testing
