#pragma once
// The level as a ghost player sees it. A ghost of a run that ended by smashing into a breakable
// obstacle breaks that obstacle again at the recorded moment; that is the one thing it asks of
// the level. The level (game/Level) implements it; tests give a small stand-in.

#include "engine/core/Math.h"

#include <cstdint>

class IGhostLevel {
 public:
  // The first breakable object of the level with this id breaks; no match, nothing happens.
  virtual void BreakObstacle(int32_t id, const engine::Vector3& relativeVelocity, const engine::Vector3& hitPosition) = 0;

 protected:
  ~IGhostLevel() = default;
};
