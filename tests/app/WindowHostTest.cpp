// The window host under SDL's offscreen driver: events pushed into SDL's queue reach input, focus
// and quit as they would from a real window.
#include "app/Options.h"
#include "app/WindowHost.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "support/SceneFixture.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace {

using namespace engine;

// Keeps every focus callback in order, so a test can check both the value and that each change
// arrived once.
class FocusProbe : public Component {
 public:
  std::vector<bool> seen;
  void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

class WindowHostTest : public engine::testing::SceneFixture {
 protected:
  void SetUp() override {
    // The environment has to be set before the host is built, because SDL picks its video driver
    // when video starts. Input and focus are static state that outlives a test, so both start from
    // known values.
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Input::Reset();
    Application::SetFocus(true);
    host = std::make_unique<WindowHost>(options, loop);
    ASSERT_TRUE(host->Ok());
  }
  void TearDown() override {
    // The host was built on the fixture's loop, so it goes before the fixture is torn down.
    host.reset();
    Application::SetFocus(true);
    SceneFixture::TearDown();
  }
  // SDL copies the event into its queue, so the address of this local is enough.
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  AppOptions options;
  std::unique_ptr<WindowHost> host;
};

TEST_F(WindowHostTest, ReportsScreenFocusInputAndQuit) {
  ScreenInfo s = Application::Screen();
  EXPECT_EQ(s.width, 540);
  EXPECT_EQ(s.height, 960);
  EXPECT_GT(s.RefreshRateHz(), 0);

  auto* probe = scene.CreateObject("probe")->AddComponent<FocusProbe>();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 100;
  press.button.y = 60;
  Push(press);
  // Pushed events only wait in the queue; running a frame delivers both of them.
  RunFrames(1);
  EXPECT_FALSE(Application::HasFocus());
  ASSERT_EQ(probe->seen.size(), 1u);
  EXPECT_FALSE(probe->seen[0]);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y from the top and Input from the bottom: 960 - 60 = 900.
  EXPECT_EQ(Input::MousePosition(), Vector2(100, 900));
  EXPECT_GT(host->Stats().renderWidth, 0);  // a frame was drawn

  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(focus);
  RunFrames(1);
  EXPECT_TRUE(Application::HasFocus());
  EXPECT_EQ(probe->seen.size(), 2u);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));  // one frame only

  EXPECT_FALSE(host->QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  RunFrames(1);
  EXPECT_TRUE(host->QuitRequested());
}

}  // namespace
