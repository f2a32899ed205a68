/*
 * Alternates between gliding and waiting, with isRespawning telling the two apart. FixedUpdate
 * moves the body and starts CoRespawn on arrival; CoRespawn holds the flag through the wait, then
 * Respawn clears it and puts the body back at A.
 */
#include "course/SharkDive.h"

#include "course/Hazards.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void SharkDive::Start() {
  rb = GetComponent<engine::Rigidbody>();
  if (!rb) {
    engine::Log::Error("SharkDive script requires a Rigidbody component.");
    SetEnabled(false);
    return;
  }
  Respawn();
}

void SharkDive::Respawn() {
  isRespawning = false;
  // Without pointA the body stays where it is, and the effect plays there.
  if (pointA) rb->SetPosition(pointA->Position());
  course::PlayEffect(*scene(), diveEffect, rb->position(), engine::Euler(effectRotation), effectRoot.Get(),
                     effectDuration, effectScale);
}

engine::Routine SharkDive::CoRespawn() {
  isRespawning = true;
  co_await engine::WaitForSeconds(respawnDelay);
  if (rb) Respawn();
}

void SharkDive::FixedUpdate() {
  if (isRespawning || !rb || !pointB) return;
  const engine::Vector3 b = pointB->Position();
  const engine::Vector3 next = engine::MoveTowards(rb->position(), b, speed * engine::Time::FixedDeltaTime());
  course::MoveBody(*rb, next);
  if (engine::Distance(next, b) < kArrival) StartRoutine(CoRespawn());
}
