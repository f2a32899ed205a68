#pragma once
// Flies the man by synthesised touch input, through the same path a finger takes (engine input,
// the UI input module, the full-screen handler, the pointer table): it holds one finger down while
// the man is below the course line ahead of him and lifts it when he is above it and rising,
// drags sideways to bring him back onto the course, and lets go over the goal to land. It knows
// nothing of the flight control beyond what a player sees: press for thrust, drag to turn.

#include "engine/core/Math.h"

namespace engine {
class Scene;
}
class Level;

class Autopilot {
 public:
  struct Input {
    engine::Vector3 position, velocity;
    engine::Vector3 coursePoint, courseDirection;  // nearest course point and its direction
    engine::Vector3 goal;
    bool pressed = false;
    float pitchTrim = 0;  // the upward drag found so far to hold the cruising speed
    float deltaTime = 0;
  };
  struct Command {
    bool press = false;
    float dragX = 0;  // accumulated sideways drag since the press, in shorter-screen-side units
    float dragY = 0;  // accumulated upward drag since the press: leans the man forward
    float pitchTrim = 0;
  };
  static constexpr float kLookAhead = 10;    // metres along the course
  static constexpr float kMaxDrag = 0.25f;   // beyond this the man mostly spins
  static constexpr float kLandRadius = 5;    // horizontal distance from the goal to let go
  static constexpr float kMaxDragY = 0.2f;   // 45 degrees of lean either way
  static constexpr float kCruiseSpeed = 12;  // m/s along the course
  static constexpr float kApproachSpeed = 5; // m/s arriving at the goal
  static constexpr float kApproachSlope = 0.2f;  // extra m/s allowed per metre from the goal
  static constexpr float kSpeedGain = 0.01f;     // upward drag per m/s too slow
  static constexpr float kTrimRate = 0.01f;      // trim change per second per m/s too slow
  static constexpr float kGoalHeight = 3;        // metres above the pad to aim through the arch
  static constexpr float kOffsetGain = 0.02f;    // sideways drag per metre off the course
  static constexpr float kDriftGain = 0.015f;    // sideways drag per m/s drifting off it

  static Command Decide(const Input& in);

  // Once per frame, after the engine's input frame began and before the UI reads it.
  void Step(engine::Scene& scene, float deltaTime);

 private:
  void Release(const engine::Vector2& at);

  bool down = false;
  engine::Vector2 pressPosition{0.0f};
  engine::Vector2 lastPosition{0.0f};
  engine::Vector3 lastManPosition{0.0f};
  bool hasLastManPosition = false;
  float pitchTrim = 0;
  const Level* lastLevel = nullptr;
};
