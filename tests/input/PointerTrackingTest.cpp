/*
 * Checks how raw touches become pointers: which positions the full-screen handler accepts, how the
 * pointer records follow it frame by frame, and how pixels are normalised. The fixture tests send
 * touches through `input` and `Frame()`, or hand event data straight to `Raycast`. The handler
 * remembers a hit under its pointer id, and `UpdatePositions` carries that place into the records.
 * The `PointerStateTest` cases build a `PointerState` by hand and change the global screen size or
 * wall clock, so each puts that setting back before it ends.
 */
#include "../ui/UiInputFixture.h"

#include <cmath>
#include <limits>

namespace jetflight {
namespace {

using Dovra::FullScreenInputHandler;
using Dovra::PointerState;
using engine::Vector2;

class PointerTrackingTest : public testing::UiInputFixture {
 protected:
  // Asks the handler directly, as the event system does for each pointer.
  bool Hit(int id, Vector2 at) {
    engine::ui::PointerEventData e(system);
    e.pointerId = id;
    e.position = at;
    std::vector<engine::ui::RaycastResult> out;
    handler->Raycast(e, out);
    return !out.empty();
  }
};

// The accepted range is half-open: 0 is inside, the width and height are outside, so on 1080 x
// 1920 an x of 1079.5 hits and 1080 misses. NaN compares false with everything, so a check that
// only asked whether a position lies outside would let it in.
TEST_F(PointerTrackingTest, PositionsOutsideTheScreenAreNoHit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector2 at;
    bool hit;
  } cases[] = {{{0, 0}, true},           {{1079.5f, 1919.5f}, true}, {{-0.01f, 5}, false}, {{5, -1}, false},
               {{1080, 5}, false},        {{5, 1920}, false},         {{nan, 5}, false},    {{5, nan}, false}};
  // Each case takes a new id, so the lookup below cannot find a pointer remembered from an earlier
  // hit.
  int id = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(Hit(id, c.at), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_EQ(handler->GetPointer(id) != nullptr, c.hit);
    ++id;
  }
}

TEST_F(PointerTrackingTest, APressOutsideTheScreenReachesNoOne) {
  input.TouchDown(0, {1080, 500});
  input.TouchDown(1, {-3, 500});
  Frame();
  EXPECT_TRUE(downs.empty());
  EXPECT_TRUE(pointers.GetPointers().empty());
  EXPECT_TRUE(handler->GetPointers().empty());
}

TEST_F(PointerTrackingTest, TheHitIsTheReceiverInFrontOfTheCamera) {
  engine::GameObject* cam = scene.CreateObject("Camera");
  cam->transform()->SetPosition({1, 2, 3});
  handler->attachedCamera = cam->transform();
  handler->distanceFromCamera = 5;
  engine::ui::PointerEventData e(system);
  e.position = {10, 20};
  // Two entries are already in the list: the handler must append, and the index of its result is
  // the size before that, 2.
  std::vector<engine::ui::RaycastResult> out(2);
  handler->Raycast(e, out);
  ASSERT_EQ(out.size(), 3u);
  const auto& r = out.back();
  EXPECT_EQ(r.gameObject.Get(), handler->receiver.Get());
  EXPECT_EQ(r.index, 2);
  EXPECT_EQ(r.distance, 5);
  // The unrotated camera looks along +z, so the hit lies at z 3 + 5 = 8 and its normal points back
  // at the camera.
  EXPECT_EQ(r.worldPosition, engine::Vector3(1, 2, 8));
  EXPECT_EQ(r.worldNormal, engine::Vector3(0, 0, -1));
  EXPECT_EQ(handler->ScreenPosition, Vector2(10, 20));
}

TEST_F(PointerTrackingTest, AFingerSlidingOffTheScreenIsReleasedAtTheNextPositionUpdate) {
  input.TouchDown(0, {300, 1100});  // the play area, clear of the demo's controls
  Frame();
  ASSERT_TRUE(pointers.GetPointer(0).Down());
  input.TouchMove(0, {100, 1100});
  Frame();
  EXPECT_EQ(pointers.GetPointer(0).ScreenPosition(), Vector2(100, 1100));
  EXPECT_EQ(pointers.GetPointer(0).ScreenPositionDelta(), Vector2(-200, 0));
  input.TouchMove(0, {-20, 1100});  // off the left edge: no hit, no release event
  Frame();
  EXPECT_EQ(handler->GetPointer(0), nullptr);  // forgotten at the end of that frame
  EXPECT_TRUE(ups.empty());
  // The release takes one more frame: the handler has dropped the finger, and this frame's
  // position update finds it gone.
  Frame();
  EXPECT_FALSE(pointers.GetPointer(0).Down());
  EXPECT_EQ(pointers.GetPointer(0).ScreenPosition(), Vector2(100, 1100));  // the last reported place
}

struct NormCase {
  const char* name;
  int w, h;
  Vector2 pixel, expected;
};

// Both axes are divided by the shorter side, so the longer one runs past 1: 1920 / 1080 is about
// 1.78.
TEST_F(PointerTrackingTest, NormalisationUsesTheShorterScreenSide) {
  const NormCase cases[] = {
      {"portrait", 1080, 1920, {1080, 1920}, {1, 1920.0f / 1080}},
      {"landscape", 1920, 1080, {1920, 1080}, {1920.0f / 1080, 1}},
      {"square", 800, 800, {400, 800}, {0.5f, 1}},
  };
  for (const auto& c : cases) {
    SetScreen(c.w, c.h);
    Vector2 n = FullScreenInputHandler::NormalizePointer(c.pixel);
    EXPECT_NEAR(n.x, c.expected.x, 1e-6f) << c.name;
    EXPECT_NEAR(n.y, c.expected.y, 1e-6f) << c.name;
  }
}

TEST(PointerStateTest, PressesReleasesAndDeltas) {
  // The screen is global state shared with the other tests, so it is saved here and put back at
  // the end.
  engine::ScreenInfo saved = engine::Application::Screen();
  engine::ScreenInfo s = saved;
  s.width = 1000;
  s.height = 2000;
  engine::Application::SetScreen(s);
  PointerState state;
  // A release of an id never seen makes a record that is not pressed.
  state.OnUp(42);
  ASSERT_EQ(state.GetPointers().size(), 1u);
  EXPECT_FALSE(state.GetPointer(42).Down());
  EXPECT_FALSE(state.AnyDown());
  EXPECT_FALSE(state.NewestNormalizedPointer().has_value());

  // A new press sets the current, previous and press positions to one place, so both deltas start
  // at zero. The shorter side is 1000, which makes (100, 200) into (0.1, 0.2).
  state.OnDown(1, {100, 200});
  auto& p = state.GetPointer(1);
  EXPECT_EQ(p.ScreenPositionDelta(), Vector2(0, 0));
  EXPECT_EQ(p.DownScreenPositionDelta(), Vector2(0, 0));
  EXPECT_EQ(p.PrevScreenPosition(), Vector2(100, 200));
  EXPECT_EQ(p.DownNormalizedScreenPosition(), Vector2(0.1f, 0.2f));

  // A handler that reports the pointer at a new place.
  engine::Scene scene;
  auto* handler = scene.CreateObject("h")->AddComponent<FullScreenInputHandler>();
  engine::ui::PointerEventData e(nullptr);
  e.pointerId = 1;
  e.position = {300, 200};
  std::vector<engine::ui::RaycastResult> out;
  handler->Raycast(e, out);
  state.UpdatePositions(*handler);
  EXPECT_EQ(p.ScreenPositionDelta(), Vector2(200, 0));
  EXPECT_NEAR(p.NormalizedScreenPositionDelta().x, 0.2f, 1e-6f);
  EXPECT_EQ(p.DownScreenPositionDelta(), Vector2(200, 0));
  EXPECT_NEAR(state.NormalizedPointerDeltaSum().x, 0.2f, 1e-6f);
  EXPECT_NEAR(state.DownNormalizedPointerDeltaSum().x, 0.2f, 1e-6f);
  EXPECT_EQ(*state.NewestNormalizedPointer(), Vector2(0.3f, 0.2f));

  // A level start while the finger is held: its press position restarts here.
  state.ResetDownPointers();
  EXPECT_EQ(p.DownScreenPositionDelta(), Vector2(0, 0));
  // The reset moves only the start of the drag; the finger still counts as held.
  EXPECT_TRUE(p.Down());

  // Normalised values follow the screen size of the moment.
  s.width = 500;
  engine::Application::SetScreen(s);
  // The record keeps pixels and normalises when read: with 500 as the shorter side, (300, 200)
  // becomes (0.6, 0.4).
  EXPECT_EQ(p.NormalizedScreenPosition(), Vector2(0.6f, 0.4f));
  engine::Application::SetScreen(saved);
  scene.Clear();
}

TEST(PointerStateTest, TheNewestPressWinsAndTiesGoToTheFirstRecord) {
  // A clock set by hand lets two presses share exactly the same time.
  engine::Time::WallClock::time_point now{std::chrono::seconds(1'700'000'000)};
  engine::Time::SetWallClockSource([&] { return now; });
  PointerState state;
  state.OnDown(5, {10, 10});
  state.OnDown(6, {20, 20});  // same time: 5 stays the choice
  auto norm = [](Vector2 p) { return FullScreenInputHandler::NormalizePointer(p); };
  EXPECT_EQ(*state.NewestNormalizedPointer(), norm({10, 10}));
  now += std::chrono::seconds(1);
  state.OnDown(7, {30, 30});
  EXPECT_EQ(*state.NewestNormalizedPointer(), norm({30, 30}));
  state.OnUp(7);
  // Only held pointers compete, so with 7 gone the tie between 5 and 6 decides again.
  EXPECT_EQ(*state.NewestNormalizedPointer(), norm({10, 10}));
  // The source captures the local `now` by reference, so it must be removed before this function
  // returns.
  engine::Time::SetWallClockSource(nullptr);
}

}  // namespace
}  // namespace jetflight
