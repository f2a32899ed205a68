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
    in.goal = goal;
    in.pressed = c.pressed;
    auto cmd = Autopilot::Decide(in);
    EXPECT_EQ(cmd.press, c.press) << c.what;
    if (!c.press) continue;
    EXPECT_EQ(cmd.dragX > 0.01f ? 1 : cmd.dragX < -0.01f ? -1 : 0, c.dragSign) << c.what;
    EXPECT_LE(std::abs(cmd.dragX), Autopilot::kMaxDrag);
  }
}

}  // namespace
