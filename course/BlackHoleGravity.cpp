/*
 * Pulls the man towards the object's centre from the trigger's stay calls. OnTriggerStay filters
 * by tag, then asks the shared pushed list whether the body is new since FixedUpdate last cleared
 * it. ForceAt sizes the pull from the distance as a fraction of Radius.
 */
#include "course/BlackHoleGravity.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>

float BlackHoleGravity::Radius() const {
  const auto* sphere = GetComponent<engine::SphereCollider>();
  if (!sphere) return 0;
  // The absolute value lets a mirrored axis count by its size: radius 0.5 under scale (-4, 2, 1)
  // gives 2.
  const engine::Vector3 s = glm::abs(transform()->LossyScale());
  return std::abs(sphere->radius()) * std::max({s.x, s.y, s.z});
}

float BlackHoleGravity::ForceAt(float distance) const {
  const float r = Radius();
  // Without a radius everything inside is at the rim.
  const float c = forceCurve.Evaluate(r > 0 ? distance / r : 1.0f);
  // The clamp keeps the pull between the two forces even where an edited curve overshoots 0 to 1.
  return minForce + (maxForce - minForce) * engine::math::Clamp01(c);
}

void BlackHoleGravity::OnTriggerStay(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag(Player::Tag)) return;
  engine::Rigidbody* body = other->attachedRigidbody();
  // First records the body as it answers, so it comes last, after the null test.
  if (!body || !pushed.First(body)) return;
  const engine::Vector3 centre = transform()->Position(), at = body->position();
  const engine::Vector3 toCentre = engine::Normalize(centre - at);
  body->AddForce(toCentre * ForceAt(engine::Distance(centre, at)), engine::ForceMode::Force);
}
