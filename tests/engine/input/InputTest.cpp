// Input fed from synthesized SDL events, as the window host feeds it.
#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Input is static and would carry touches and buttons from one test into the next, so every test
// starts from a reset and a 540 by 960 screen at scale 1. Tests that need another geometry set it
// themselves.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::SetScreenGeometry(540, 960, 1.0f);
    Input::Reset();
  }
  // Finger positions are fractions of the window measured from its top left corner, as SDL reports
  // them, not pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 77;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Mouse positions are window pixels from the top. The which argument names the source device;
  // SDL_TOUCH_MOUSEID there marks an event that SDL made from a touch.
  static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
};

TEST_F(InputTest, TwoFingersKeepSeparateTouchesWithYFromTheBottom) {
  Input::BeginFrame();
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f));
  ASSERT_EQ(Input::TouchCount(), 2);
  Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  EXPECT_EQ(a.fingerId, 0);
  EXPECT_EQ(b.fingerId, 1);
  EXPECT_EQ(a.phase, TouchPhase::Began);
  // Fractions are scaled by the screen and y is flipped: 0.25 * 540 = 135 and (1 - 0.25) * 960 =
  // 720.
  EXPECT_FLOAT_EQ(a.position.x, 135.0f);
  EXPECT_FLOAT_EQ(a.position.y, 720.0f);  // a quarter down the screen is three quarters up
  EXPECT_FLOAT_EQ(b.position.y, 480.0f);
  EXPECT_EQ(a.deltaPosition, Vector2(0.0f));

  // Next frame: the first moves, the second stays.
  Input::BeginFrame();
  Input::HandleEvent(Finger(SDL_FINGERMOTION, 1001, 0.30f, 0.20f));
  a = Input::GetTouch(0);
  b = Input::GetTouch(1);
  EXPECT_EQ(a.phase, TouchPhase::Moved);
  // The finger moved 0.05 of the width and 0.05 of the height upwards: 0.05 * 540 = 27 and 0.05 *
  // 960 = 48, positive because y grows upwards.
  EXPECT_NEAR(a.deltaPosition.x, 27.0f, 1e-3);
  EXPECT_NEAR(a.deltaPosition.y, 48.0f, 1e-3);
  EXPECT_EQ(b.phase, TouchPhase::Stationary);

  // Lifting one leaves the other down; the lifted one is Ended for one frame, then gone.
  Input::BeginFrame();
  Input::HandleEvent(Finger(SDL_FINGERUP, 1001, 0.30f, 0.20f));
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  // The remaining touch moves to index 0 but keeps its finger id, so code that follows a finger
  // must match the id and not the index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

  // A new finger takes the lowest free id.
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f));
  // Id 0 came free when the first finger left. The new touch is still appended at the end, so it
  // has index 1 and id 0.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenBeganThenEnded) {
  Input::BeginFrame();
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Input::HandleEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  ASSERT_EQ(Input::TouchCount(), 1);
  // The release arrived in the same frame, but it is held back until the next BeginFrame;
  // otherwise game code that polls once a frame would never see the touch begin.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseButtonsDownHeldUpAndYFlipped) {
  Input::BeginFrame();
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 60));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(2));
  // The y is flipped against the screen height: 960 - 60 = 900.
  EXPECT_EQ(Input::MousePosition(), Vector2(100, 900));
  EXPECT_EQ(Input::TouchCount(), 0);  // the mouse is not a finger

  Input::BeginFrame();
  // Down is true only in the frame of the press, while the held state lasts until the release.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 950));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Releasing the left button must not touch the right one, which has been held since the first
  // frame.
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::MousePosition(), Vector2(10, 10));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Input::HandleEvent(wheel);
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 2));
  Input::BeginFrame();
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, TouchEmulatedMouseEventsAreIgnoredAndHighDpiScales) {
  Input::SetScreenGeometry(1080, 1920, 2.0f);
  Input::BeginFrame();
  // SDL can send a mouse event alongside a touch. Taking both would count one tap twice, as a
  // finger and as a click.
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));
  // Mouse coordinates are multiplied by the scale before the flip: 100 * 2 = 200 and 1920 - 60 * 2
  // = 1800.
  EXPECT_EQ(Input::MousePosition(), Vector2(200, 1800));
}

TEST_F(InputTest, FocusLossCancelsTouchesAndReleasesButtons) {
  Input::BeginFrame();
  Input::InjectTouch(3, TouchPhase::Began, {10, 10});
  Input::InjectMouseButton(0, true);
  Input::BeginFrame();
  // The touch began a frame earlier, so it can be cancelled at once. It stays readable as Canceled
  // for the rest of this frame and is dropped by the next BeginFrame.
  Input::ReleaseAll();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, InjectedTouchesFollowTheSamePhases) {
  Input::BeginFrame();
  Input::InjectTouch(0, TouchPhase::Began, {100, 100});
  Input::BeginFrame();
  Input::InjectTouch(0, TouchPhase::Moved, {110, 90});
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // Injected positions already count y from the bottom, so going from 100 to 90 is a delta of -10
  // with no flip.
  EXPECT_EQ(t.deltaPosition, Vector2(10, -10));
  Input::InjectTouch(0, TouchPhase::Ended, {110, 90});
  // Ended replaces Moved within the same frame; only a touch that began in this frame has its end
  // delayed.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Out of range reads give a default touch, not a crash.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
}

}  // namespace
}  // namespace engine
