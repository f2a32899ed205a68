/*
 * Keeps a set of the bodies inside through the trigger calls, and on each physics step asks PushAt
 * for the acceleration at each body's local position.
 */
#include "course/SoftSky.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

engine::Rigidbody* BodyOf(engine::Collider* c) { return c ? c->gameObject()->GetComponent<engine::Rigidbody>() : nullptr; }

}  // namespace

engine::Vector3 SoftSky::PushAt(const engine::Vector3& p) const {
  const engine::Vector3 g = engine::Normalize(gravity);
  const float h = -engine::Dot(p, g);
  // Written as a negated range so that a height that is not a number also gives no push.
  if (!(h > -0.5f && h < 0.5f)) return engine::Vector3(0.0f);
  // With scales 0 and 1, height 0.25 gives 0.75 of gravity.
  const float scale = gravityScaleMin + engine::math::Clamp01(h + 0.5f) * (gravityScaleMax - gravityScaleMin);
  return gravity * scale;
}

void SoftSky::FixedUpdate() {
  for (engine::Rigidbody* body : targets.Live()) {
    const engine::Vector3 push = PushAt(transform()->InverseTransformPoint(body->position()));
    if (push != engine::Vector3(0.0f)) body->AddForce(push, engine::ForceMode::Acceleration);
  }
}

void SoftSky::OnTriggerEnter(engine::Collider* other) { targets.Enter(BodyOf(other)); }

void SoftSky::OnTriggerExit(engine::Collider* other) { targets.Exit(BodyOf(other)); }
