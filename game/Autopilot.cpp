#include "game/Autopilot.h"

#include "course/Goal.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/Level.h"
#include "game/Main.h"
#include "player/Player.h"

#include <algorithm>

Autopilot::Command Autopilot::Decide(const Input& in) {
  Command c;
  const engine::Vector3 dir = engine::Normalize(in.courseDirection);
  const engine::Vector3 target = in.coursePoint + dir * kLookAhead;
  const engine::Vector3 toGoal = in.goal - in.position;
  const float goalDistance = std::sqrt(toGoal.x * toGoal.x + toGoal.z * toGoal.z);
  if (goalDistance < kLandRadius && in.position.y > in.goal.y) return c;  // over the pad: drop onto it

  // Height: a little hysteresis so the thrust is not toggled every frame.
  const float climbNeeded = (target.y - in.position.y) - 0.4f * in.velocity.y;
  c.press = in.pressed ? climbNeeded > -0.6f : climbNeeded > 0.6f;

  engine::Vector3 right = engine::Normalize(engine::Cross(engine::kUp, dir));
  if (engine::Dot(right, right) == 0) right = engine::kRight;
  const float offset = engine::Dot(target - in.position, right);
  const float drift = engine::Dot(in.velocity, right);
  c.dragX = std::clamp(0.02f * offset - 0.015f * drift, -kMaxDrag, kMaxDrag);
  return c;
}

void Autopilot::Release(const engine::Vector2& at) {
  if (!down) return;
  engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
  down = false;
}

void Autopilot::Step(engine::Scene& scene, float deltaTime) {
  Main* main = scene.FindObjectOfType<Main>();
  Level* level = main ? main->GetLevel() : nullptr;
  Player* player = level ? level->GetPlayer() : nullptr;
  if (level != lastLevel) {
    hasLastManPosition = false;
    lastLevel = level;
  }
  if (!player || level->End() || !level->GetGoal()) {
    Release(lastPosition);
    return;
  }
  const engine::Vector3 p = player->Position();
  Input in;
  in.position = p;
  in.velocity = hasLastManPosition && deltaTime > 0 ? (p - lastManPosition) / deltaTime : engine::Vector3(0.0f);
  lastManPosition = p;
  hasLastManPosition = true;
  in.goal = level->GetGoal()->transform()->Position();
  in.courseDirection = level->PlayerForwardHint();
  in.coursePoint = p;
  int index = 0;
  float t = 0;
  if (level->TryFindNearestCourse(p, index, t)) in.coursePoint = level->Course().Point(index, t);
  if (engine::Dot(in.courseDirection, in.courseDirection) == 0) in.courseDirection = engine::Normalize(in.goal - p);
  in.pressed = down;

  const Command c = Decide(in);
  const engine::ScreenInfo screen = engine::Application::Screen();
  const float shorter = static_cast<float>(std::min(screen.width, screen.height));
  if (!c.press) {
    Release(lastPosition);
    return;
  }
  if (!down) {
    pressPosition = engine::Vector2(screen.width * 0.5f, screen.height * 0.35f);
    lastPosition = pressPosition;
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, pressPosition);
    down = true;
    return;
  }
  lastPosition = pressPosition + engine::Vector2(c.dragX * shorter, 0);
  engine::Input::InjectTouch(0, engine::TouchPhase::Moved, lastPosition);
}
