/*
 * Steers a missile through its transform and ends it on contact. Update finds a target, turns the
 * nose and advances; OnCollisionEnter leads to Explode, whose flag stops further steering and a
 * second explosion.
 */
#include "course/HomingMissile.h"

#include "course/Hazards.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"

void HomingMissile::Start() { player = course::FindClosestPlayer(*scene(), transform()->Position()); }

void HomingMissile::Update() {
  if (exploded) return;
  if (!player) {
    // A frame spent searching does not move the missile; the chase begins with the next Update.
    player = course::FindClosestPlayer(*scene(), transform()->Position());
    return;
  }
  const float dt = engine::Time::DeltaTime();
  engine::Transform* t = transform();
  const engine::Vector3 toTarget = engine::Normalize(player->Position() - t->Position());
  engine::Vector3 forward = t->Forward();
  // A zero direction gives nothing to turn to, so the heading stays. At 2 radians per second, a
  // 0.02 s frame allows a turn of 0.04 radians.
  if (engine::Dot(toTarget, toTarget) > 0) forward = course::RotateTowards(forward, toTarget, rotationSpeed * dt);
  if (engine::Dot(forward, forward) > 0) t->SetRotation(engine::LookRotation(forward));
  // Forward is read again after the turn, so the step follows the new heading.
  t->SetPosition(t->Position() + t->Forward() * speed * dt);
}

void HomingMissile::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(Player::Tag)) Explode();
}

void HomingMissile::Explode() {
  if (exploded) return;
  exploded = true;
  course::PlayEffect(*scene(), explosionEffect, transform()->Position(), engine::Euler(effectRotation),
                     course::LevelOf(*this), effectDuration);
  scene()->Destroy(gameObject());
}
