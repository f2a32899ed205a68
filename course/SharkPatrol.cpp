/*
 * Steers a body towards targetPoint on each physics step and swaps that target between the two
 * ends on arrival. Start picks A as the first target; with either point unset it picks none and
 * FixedUpdate does nothing. Arrival also arms a leap through canJump and jumpStartTime, which a
 * later step fires.
 */
#include "course/SharkPatrol.h"

#include "course/Hazards.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

void SharkPatrol::Start() {
  rb = GetComponent<engine::Rigidbody>();
  if (!rb) {
    engine::Log::Error("SharkPatrol script requires a Rigidbody component.");
    SetEnabled(false);
    return;
  }
  if (pointA && pointB) {
    targetPoint = pointA;
    const engine::Vector3 d = engine::Normalize(pointA->Position() - rb->position());
    // A body already at A has no direction to look along, so it keeps its rotation.
    const engine::Quaternion look = engine::Dot(d, d) > 0 ? engine::LookRotation(d) : rb->rotation();
    rb->SetRotation(look * engine::AngleAxis(initialRotationOffset, engine::kUp));
  }
}

void SharkPatrol::FixedUpdate() {
  if (!rb || !targetPoint || !pointA || !pointB) return;
  const float dt = engine::Time::FixedDeltaTime();
  const engine::Vector3 p = rb->position(), target = targetPoint->Position();
  const engine::Vector3 d = engine::Normalize(target - p);
  const engine::Vector3 next = engine::MoveTowards(p, target, speed * dt);
  course::MoveBody(*rb, next);
  engine::Quaternion q = rb->rotation();
  if (engine::Dot(d, d) > 0) q = engine::Slerp(q, engine::LookRotation(d), rotationSpeed * dt);
  swayAngle += swayFrequency * dt;
  // The sine sets a turning rate, not an angle: amplitude 15 and a step of 0.02 s turn the body by
  // at most 0.3 degrees.
  q = q * engine::AngleAxis(std::sin(swayAngle) * swayAmplitude * dt, engine::kUp);
  course::TurnBody(*rb, q);
  const double now = engine::Time::TimeSinceStart();
  if (engine::Distance(next, target) < 0.1f) {
    targetPoint = targetPoint == pointA ? pointB : pointA;
    canJump = true;
    // Reaching the other end before the leap is due restarts the wait, so the earlier leap is
    // dropped.
    jumpStartTime = now + jumpDelay;
  }
  if (canJump && now >= jumpStartTime) {
    canJump = false;
    rb->AddForce(engine::kUp * jumpForce, engine::ForceMode::Impulse);
    PlayJumpEffect();
  }
}

void SharkPatrol::OnCollisionEnter(const engine::Collision& collision) {
  if (!rb || collision.contacts.empty()) return;
  if (collision.contacts.front().point.y <= rb->position().y) PlayJumpEffect();
}

void SharkPatrol::PlayJumpEffect() {
  course::PlayEffect(*scene(), jumpEffect, rb->position(), engine::Euler(effectRotation), jumpEffectRoot.Get(),
                     effectDuration);
}
