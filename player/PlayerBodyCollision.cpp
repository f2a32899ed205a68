#include "player/PlayerBodyCollision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

#include <algorithm>

void PlayerBodyCollision::OnCollisionEnter(const engine::Collision& c) {
  if (!c.collider || c.collider->gameObject()->CompareTag(Player::Tag)) return;
  ++collisionCount;
}

void PlayerBodyCollision::OnCollisionExit(const engine::Collision& c) {
  // A null collider: the other side was removed while touching (see ManPart).
  if (c.collider && c.collider->gameObject()->CompareTag(Player::Tag)) return;
  collisionCount = std::max(0, collisionCount - 1);
}
