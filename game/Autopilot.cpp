#include "game/Autopilot.h"

#include "course/Goal.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/CourseCurve.h"
#include "game/Level.h"
#include "game/Main.h"
#include "player/Player.h"

#include <algorithm>

Autopilot::Command Autopilot::Decide(const Input& in) {
  if (in.landing) return Land(in);
  const engine::Vector3 dir = engine::Normalize(in.courseDirection);
  engine::Vector3 flat = engine::Normalize(engine::Vector3(dir.x, 0, dir.z));
  if (engine::Dot(flat, flat) == 0) flat = engine::kForward;
  const engine::Vector3 toGoal = in.goal - in.position;
  const float goalDistance = std::sqrt(toGoal.x * toGoal.x + toGoal.z * toGoal.z);
  if (goalDistance < kLandRadius && in.position.y > in.goal.y) {  // over the pad: drop onto it
    Command c;
    c.pitchTrim = in.pitchTrim;
    return c;
  }

  // Near the goal the arch itself is the target, a little above the pad so the man flies in
  // under the beam rather than skimming the platform's edge.
  engine::Vector3 target = in.aheadPoint;
  if (goalDistance < kLookAhead * 2) target = in.goal + engine::Vector3(0, kGoalHeight, 0);

  // Speed along the course: slow enough to follow the bends and thread the gaps, slower still on
  // the approach so the man arrives under control.
  const float bend = std::acos(std::clamp(engine::Dot(dir, engine::Normalize(in.aheadDirection)), -1.0f, 1.0f));
  const float cruise = kCruiseSpeed * std::max(0.5f, 1 - kBendSlowdown * bend);
  // On the approach he slows as if braking evenly to the landing speed under the arch.
  const float brake = kLandSpeed + std::sqrt(2 * kBrakeDecel * std::max(goalDistance - kBrakeEnd, 0.0f));
  const float wanted = std::min(cruise, brake);
  Command c = Fly(in, target, flat, wanted, brake < cruise ? kBrakeLean : kCruiseLean);
  // On the ground short of the goal (the start pad, a ledge): take off, as a player would.
  if (in.grounded) c.press = true;
  return c;
}

Autopilot::Command Autopilot::Land(const Input& in) {
  engine::Vector3 flat = engine::Normalize(engine::Vector3(in.courseDirection.x, 0, in.courseDirection.z));
  if (engine::Dot(flat, flat) == 0) flat = engine::kForward;
  const engine::Vector3 toGoal(in.goal.x - in.position.x, 0, in.goal.z - in.position.z);
  const engine::Vector3 ground(in.velocity.x, 0, in.velocity.z);
  // Over the pad's middle, and above it: a clear from below (a hand on the pad's edge) is no
  // landing yet.
  const bool over = engine::Magnitude(toGoal) < kLandCentre && in.position.y > in.goal.y;
  // Towards the middle, slower the nearer he is; past it, back.
  const float along = engine::Dot(toGoal, flat);
  const float wanted = std::clamp(kLandSpeedGain * along, -kLandSpeed, kLandSpeed);
  Command c = Fly(in, in.goal + engine::Vector3(0, kLandHeight, 0), flat, wanted, kBrakeLean);
  // Let go once he is slow and either over the middle or down on the pad short of its edges, or
  // over the middle, not fast, and high enough to stop thrusting: he drops the last metres and
  // stands up. Elsewhere a release is only for height, as in flight, and touching down fast (on
  // the goal's crates, say) or at the pad's edge he flies on.
  const float speed = engine::Magnitude(ground), distance = engine::Magnitude(toGoal);
  const bool down = in.grounded && in.position.y > in.goal.y && distance < kLandCentre + 1;
  if ((speed < kLandSpeed && (over || down)) || (over && !c.press && speed < 1.5f * kLandSpeed)) {
    c = Command{};
    c.pitchTrim = in.pitchTrim;
    c.letGo = true;
  }
  return c;
}

Autopilot::Command Autopilot::Fly(const Input& in, const engine::Vector3& target, const engine::Vector3& flat,
                                  float wanted, const Lean& lean) {
  Command c;
  c.pitchTrim = in.pitchTrim;
  // Height: where the man would stop climbing or falling if the thrust changed now. Rising
  // without thrust, gravity stops him; falling with thrust, the jets do, more slowly. A little
  // hysteresis so the thrust is not toggled every frame.
  const float vy = in.velocity.y;
  const float stopHeight = in.position.y + (vy > 0 ? vy * vy / (2 * kGravity) : -vy * vy / (2 * kThrustClimb));
  const float climbNeeded = target.y - stopHeight;
  c.press = in.pressed ? climbNeeded > -kReleaseBand : climbNeeded > kHeightBand;

  // Speed by leaning (dragging up leans forward). The trim learns the lean that holds the
  // speed, as a player's thumb finds its resting place.
  const float speedError = wanted - engine::Dot(in.velocity, flat);
  if (in.pressed && std::abs(speedError) < kTrimBand) c.pitchTrim = std::clamp(in.pitchTrim + kTrimRate * speedError * in.deltaTime, -kMaxDragY, kMaxDragY);
  // A thumb slides, it does not jump: the lean changes at a bounded rate, and leaning hard
  // forward only tips the man over, so forward lean is limited more than leaning back.
  // Height before speed: while below where he should be, he leans back in proportion to climb.
  const float climbLean = std::clamp(kClimbLean * (climbNeeded - kHeightBand), 0.0f, kMaxClimbLean);
  const float wantedDragY = std::clamp(c.pitchTrim + lean.gain * speedError - climbLean, -lean.maxBack, kMaxLeanDragY);
  const float step = kDragYRate * in.deltaTime;
  c.dragY = std::clamp(wantedDragY, in.dragY - step, in.dragY + step);

  engine::Vector3 right = engine::Normalize(engine::Cross(engine::kUp, flat));
  if (engine::Dot(right, right) == 0) right = engine::kRight;
  const float offset = engine::Dot(target - in.position, right);
  const float drift = engine::Dot(in.velocity, right);
  c.dragX = std::clamp(kOffsetGain * offset - kDriftGain * drift, -kMaxDrag, kMaxDrag);
  // Only thrust turns the man: far off the line, keep the jets on to steer back, unless that
  // would carry him well over the course.
  if (std::abs(offset + kDriftLead * drift) > kSteerOffset && climbNeeded > -kSteerClimbLimit) c.press = true;
  return c;
}

void Autopilot::AlongCourse(const CourseCurve& course, int index, float t, float distance, engine::Vector3& point,
                            engine::Vector3& direction) {
  // Walks the curve in small steps; segments are tens of metres long, so a tenth of one is fine.
  constexpr float kStep = 0.05f;
  const int count = course.SegmentCount();
  engine::Vector3 at = course.Point(index, t);
  float walked = 0;
  for (int steps = 0; walked < distance && steps < 400 && count > 0; ++steps) {
    t += kStep;
    if (t >= 1) {
      t -= 1;
      index = (index + 1) % count;
    }
    const engine::Vector3 next = course.Point(index, t);
    walked += engine::Distance(at, next);
    at = next;
  }
  point = at;
  const engine::Vector3 tangent = engine::Normalize(course.Tangent(index, t));
  if (engine::Dot(tangent, tangent) > 0) direction = tangent;
}

void Autopilot::Release(const engine::Vector2& at) {
  if (!down) return;
  engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
  down = false;
}

void Autopilot::Step(engine::Scene& scene, float deltaTime, float simulatedTime) {
  if (!main) main = scene.FindObjectOfType<Main>();  // once: the game controller outlives the levels
  Level* level = main ? main->GetLevel() : nullptr;
  Player* player = level ? level->GetPlayer() : nullptr;
  if (level != lastLevel) {
    hasLastManPosition = false;
    stuckTime = 0;
    lastVelocity = engine::Vector3(0.0f);
    pitchTrim = 0;
    landed = false;
    lastLevel = level;
  }
  const bool landing = level && level->Cleared();
  if (!player || (level->End() && !landing) || landed || !level->GetGoal()) {
    Release(lastPosition);
    return;
  }
  const engine::Vector3 p = player->Position();
  if (player->ControlStarted() && !landing) {
    stuckTime += deltaTime;
    if (engine::Distance(p, stuckAnchor) > kStuckDistance) {
      stuckAnchor = p;
      stuckTime = 0;
    } else if (stuckTime > kStuckSeconds) {
      engine::Log::Info("autopilot: the man has not moved for {:.0f} s; retrying the level", stuckTime);
      stuckTime = 0;
      Release(lastPosition);
      main->RetryLevel();
      return;
    }
  } else {
    stuckAnchor = p;
  }
  Input in;
  in.position = p;
  if (hasLastManPosition && simulatedTime > 0) lastVelocity = (p - lastManPosition) / simulatedTime;
  in.velocity = lastVelocity;
  lastManPosition = p;
  hasLastManPosition = true;
  in.goal = level->GetGoal()->transform()->Position();
  in.courseDirection = level->PlayerForwardHint();
  in.coursePoint = p;
  int index = 0;
  float t = 0;
  in.aheadPoint = in.coursePoint + engine::Normalize(in.courseDirection) * kLookAhead;
  in.aheadDirection = in.courseDirection;
  if (level->TryFindNearestCourse(p, index, t)) {
    in.coursePoint = level->Course().Point(index, t);
    AlongCourse(level->Course(), index, t, kLookAhead, in.aheadPoint, in.aheadDirection);
  }
  if (engine::Dot(in.courseDirection, in.courseDirection) == 0) in.courseDirection = engine::Normalize(in.goal - p);
  in.pressed = down;
  in.grounded = player->IsGrounding();
  in.landing = landing;
  in.deltaTime = deltaTime;
  in.pitchTrim = pitchTrim;
  in.dragY = down ? lastDragY : pitchTrim;

  const Command c = Decide(in);
  pitchTrim = c.pitchTrim;
  lastDragY = c.press ? c.dragY : 0;
  const engine::ScreenInfo screen = engine::Application::Screen();
  const float shorter = static_cast<float>(std::min(screen.width, screen.height));
  landed = c.letGo;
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
  lastPosition = pressPosition + engine::Vector2(c.dragX * shorter, c.dragY * shorter);
  engine::Input::InjectTouch(0, engine::TouchPhase::Moved, lastPosition);
}
