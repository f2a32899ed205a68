#pragma once
// The level as the code it drives sees it: the man, his flight control and the course objects get
// a pointer to this at start (`ManualStart(main, level)`), never to the level itself. The level
// (game/Level) implements it; tests give a small stand-in.
//
// It holds the level's state those objects read each step (cleared, failed, the course direction
// at the man), the two things they ask of it (the coin effect, breaking an obstacle after a
// crash) and the hooks through which the man meets the course's objects.

#include "engine/core/Math.h"
#include "player/CourseHooks.h"

#include <cstdint>
#include <memory>

namespace engine {
class Template;
}

class ILevel {
 public:
  virtual bool Cleared() const = 0;
  virtual bool Failed() const = 0;
  // The course direction at the man in this physics step and in the one before.
  virtual const engine::Vector3& PlayerForwardHint() const = 0;
  virtual const engine::Vector3& PrevPlayerForwardHint() const = 0;
  // A coin was collected: its effect is shown at the man and follows him.
  virtual void PlayCoinGetEffect(const std::shared_ptr<engine::Template>& effectTemplate) = 0;
  // The run failed right after the man touched the breakable object `id`: it breaks.
  virtual void BreakObstacle(int32_t id, const engine::Vector3& relativeVelocity, const engine::Vector3& hitPosition) = 0;
  // How the man's body parts recognise and act on the course objects of this level.
  virtual const CourseHooks& Hooks() const = 0;

 protected:
  ~ILevel() = default;
};
