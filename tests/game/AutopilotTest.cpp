#include "game/Autopilot.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

TEST(Autopilot, PressesToClimbDragsTowardsTheCourseAndLetsGoOverTheGoal) {
  const Vector3 forward(0, 0, 1), goal(0, 10, 200);
  struct Case {
    const char* what;
    Vector3 position, velocity;
    bool pressed;
    bool press;
    int dragSign;  // -1 left, 0 none, 1 right
  } cases[] = {
      {"below the course: thrust", {0, 5, 50}, {0, 0, 5}, false, true, 0},
      {"well above and rising: let go", {0, 20, 50}, {0, 3, 5}, true, false, 0},
      {"on the line and held: keep holding", {0, 10, 50}, {0, 0, 5}, true, true, 0},
      {"on the line and released: stay off", {0, 10, 50}, {0, 0, 5}, false, false, 0},
      {"left of the course: drag right", {-8, 5, 50}, {0, 0, 5}, false, true, 1},
      {"right of the course: drag left", {8, 5, 50}, {0, 0, 5}, false, true, -1},
      {"over the goal pad: drop", {1, 14, 199}, {0, -1, 1}, true, false, 0},
  };
  for (const auto& c : cases) {
    Autopilot::Input in;
    in.position = c.position;
    in.velocity = c.velocity;
    in.coursePoint = Vector3(0, 10, c.position.z);
    in.courseDirection = forward;
    in.aheadPoint = in.coursePoint + forward * Autopilot::kLookAhead;
    in.aheadDirection = forward;
    in.goal = goal;
    in.pressed = c.pressed;
    in.deltaTime = 0.02f;
    auto cmd = Autopilot::Decide(in);
    EXPECT_EQ(cmd.press, c.press) << c.what;
    if (!c.press) continue;
    EXPECT_EQ(cmd.dragX > 0.01f ? 1 : cmd.dragX < -0.01f ? -1 : 0, c.dragSign) << c.what;
    EXPECT_LE(std::abs(cmd.dragX), Autopilot::kMaxDrag);
  }
}

Autopilot::Input Cruising(Vector3 position, Vector3 velocity, bool pressed) {
  Autopilot::Input in;
  in.position = position;
  in.velocity = velocity;
  in.coursePoint = Vector3(0, 10, position.z);
  in.courseDirection = in.aheadDirection = Vector3(0, 0, 1);
  in.aheadPoint = in.coursePoint + Vector3(0, 0, Autopilot::kLookAhead);
  in.goal = Vector3(0, 10, 500);
  in.pressed = pressed;
  in.deltaTime = 0.02f;
  return in;
}

TEST(Autopilot, LeansBackWhenFastAndForwardWhenSlowAtABoundedRate) {
  auto fast = Cruising({0, 10, 50}, {0, 0, Autopilot::kCruiseSpeed + 8}, true);
  auto slow = Cruising({0, 10, 50}, {0, 0, 1}, true);
  const auto back = Autopilot::Decide(fast), forward = Autopilot::Decide(slow);
  EXPECT_LT(back.dragY, 0);
  EXPECT_GT(forward.dragY, 0);
  // One frame moves the thumb no further than the drag rate allows.
  EXPECT_NEAR(std::abs(back.dragY), Autopilot::kDragYRate * 0.02f, 1e-6f);
  // Held long enough, the lean settles within its limits and never tips the man far forward.
  for (int i = 0; i < 200; ++i) {
    slow.dragY = Autopilot::Decide(slow).dragY;
  }
  EXPECT_LE(slow.dragY, Autopilot::kMaxLeanDragY);
}

TEST(Autopilot, ThrustsEarlyEnoughToCatchAFall) {
  // On the line but falling fast: the jets need metres to stop the fall, so thrust now.
  EXPECT_TRUE(Autopilot::Decide(Cruising({0, 12, 50}, {0, -8, 10}, false)).press);
  // Below the line but rising fast: gravity alone carries him well over it, so let go.
  EXPECT_FALSE(Autopilot::Decide(Cruising({0, 8, 50}, {0, 10, 10}, true)).press);
  // Rising more gently to just over the line: keep the jets on, they only just carry him.
  EXPECT_TRUE(Autopilot::Decide(Cruising({0, 8, 50}, {0, 7, 10}, true)).press);
}

TEST(Autopilot, KeepsThrustingToSteerBackWhenFarOffTheLine) {
  // Slightly above the line (no thrust for height) but far to its left: thrust and drag right.
  const auto c = Autopilot::Decide(Cruising({-8, 11.5, 50}, {0, 0, 10}, false));
  EXPECT_TRUE(c.press);
  EXPECT_GT(c.dragX, 0);
}

// After the clear he is brought down on the pad: braked by leaning back with the jets on (letting
// go would tip him into the flight lean), and let go once over the middle and slow.
TEST(Autopilot, AfterTheClearBrakesOverThePadAndLetsGoOnlyWhenSlowOverItsMiddle) {
  struct Case {
    const char* what;
    Vector3 position, velocity;
    bool grounded;
    bool letGo;
    int dragYSign;  // -1 lean back, 1 forward, 0 either
  } cases[] = {
      {"under the arch at cruising speed", {0, 14, 194}, {0, 0, 10}, false, false, -1},
      {"over the middle, still fast", {0, 13, 200}, {0, 0, 6}, false, false, -1},
      {"over the middle and slow", {0.5f, 13, 201}, {0, -1, 1}, false, true, 0},
      {"slow but short of the middle", {0, 13, 194}, {0, 0, 0.5f}, false, false, 1},
      {"overshot and slow", {0, 13, 206}, {0, 0, 0.5f}, false, false, -1},
      {"down on the pad", {0, 11, 204}, {0, 0, 1}, true, true, 0},
      {"brushing the crates, fast", {0, 13, 195.7f}, {0, 0, 6}, true, false, -1},
      {"high over the middle", {0, 17, 200}, {0, 1, 2.5f}, false, true, 0},
      {"high over the middle, fast", {0, 17, 200}, {0, 1, 5}, false, false, -1},
      {"down at the near edge", {0, 11, 193.5f}, {0, 0, 1}, true, false, 0},
      {"cleared from below, hanging on the edge", {0, 9, 193.5f}, {0, 0, 0.5f}, true, false, 0},
  };
  for (const auto& c : cases) {
    Autopilot::Input in = Cruising(c.position, c.velocity, true);
    in.goal = Vector3(0, 10, 200);
    in.landing = true;
    in.grounded = c.grounded;
    const auto cmd = Autopilot::Decide(in);
    EXPECT_EQ(cmd.letGo, c.letGo) << c.what;
    if (c.letGo) EXPECT_FALSE(cmd.press) << c.what;
    if (c.dragYSign) EXPECT_EQ(cmd.dragY > 0 ? 1 : -1, c.dragYSign) << c.what;
  }
  // Before the clear the approach already brakes: leaning back hard, 10 m out at cruising speed.
  auto approach = Cruising({0, 13, 190}, {0, 0, Autopilot::kCruiseSpeed}, true);
  approach.goal = Vector3(0, 10, 200);
  approach.dragY = -0.2f;
  EXPECT_LT(Autopilot::Decide(approach).dragY, -0.2f) << "beyond the cruise's lean limit";
}

}  // namespace
