/*
 * Checks a gate's event parameters and spins its ring. A pass only sets a countdown in
 * OnTriggerEnter; ManualUpdate then runs it down and gets the spin rate for what is left from
 * RingRate.
 */
#include "course/Gate.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

bool Gate::CheckParamsLength(size_t requireLength) const {
  if (parameters.size() >= requireLength) return true;
  engine::Log::Error("パラメータの数が足りない");
  return false;
}

bool Gate::Validate() const {
  if (type == EventType::ForwardBoost) return CheckParamsLength(2);
  return true;
}

void Gate::ManualStart() {
  if (ring) ring->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
  ringRotBoostCountdown = 0;
}

// With 0.5 s left, x is 0.5 and e is 0.875, so the rate is (10 - 7.875) * 0.1 * 360 = 76.5 degrees
// per second.
float Gate::RingRate(float countdown) {
  float x = std::clamp(1.0f - countdown, 0.0f, 1.0f);
  float e = 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);  // ease-out cubic
  return (10.0f - 9.0f * std::min(e, 1.0f)) * 0.1f * 360.0f;
}

void Gate::ManualUpdate(float deltaTime) {
  float rate = 36.0f;
  if (ringRotBoostCountdown > 0) {
    ringRotBoostCountdown -= deltaTime;
    rate = RingRate(ringRotBoostCountdown);
  }
  // Tested only after the countdown has run, so a gate without a ring still lets it expire.
  if (!ring) return;
  engine::Quaternion turn = engine::AngleAxis(rate * deltaTime, ring->Forward());
  ring->SetRotation(turn * ring->Rotation());
}

void Gate::OnTriggerEnter(engine::Collider* other) {
  if (other && other->gameObject()->CompareTag("Player")) ringRotBoostCountdown = 1;
}
