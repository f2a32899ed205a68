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
  };
  struct Command {
    bool press = false;
    float dragX = 0;  // accumulated sideways drag since the press, in shorter-screen-side units
  };
  static constexpr float kLookAhead = 10;    // metres along the course
  static constexpr float kMaxDrag = 0.25f;   // beyond this the man mostly spins
  static constexpr float kLandRadius = 5;    // horizontal distance from the goal to let go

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
  const Level* lastLevel = nullptr;
};
