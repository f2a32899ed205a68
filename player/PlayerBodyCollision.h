#pragma once
// Counts what touches its object, ignoring the man's own colliders (tag "Player").

#include "engine/scene/Component.h"

#include <cstdint>

class PlayerBodyCollision : public engine::Component {
 public:
  int32_t collisionCount = 0;
  bool IsColliding() const { return collisionCount > 0; }

  template <class V>
  void Reflect(V&) {}

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
};
