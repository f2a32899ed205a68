/*
 * Keeps one body's contacts, damage and last motion, and turns enough damage into removed joints.
 * The collision callbacks add damage, count contacts and report gates and breakable objects to the
 * owner, but the break itself waits for ManualFixedUpdate, which also runs or resets the posture
 * controller and then saves the motion. ManualStart has to come first, as it sets the owner, the
 * thresholds and the controller; without an owner a hit does no damage. A break also counts for
 * the parts further down the parent chain.
 */
#include "player/ManPart.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/CourseHooks.h"
#include "player/ManControl.h"
#include "player/Player.h"

#include <algorithm>

using engine::ForceMode;
using engine::Quaternion;
using engine::Vector3;

namespace {

bool IsPlayerCollider(const engine::Collider* c) { return c->gameObject()->CompareTag(Player::Tag); }

}  // namespace

void ManPart::ManualStart(ManControl* owner_, ManPart* parent_, const PidSettings* pidSettings,
                          std::optional<Quaternion> standupTarget, const Quaternion& w2nl, bool detectGrounding_,
                          std::optional<float> breakThreshold_, float damageThreshold_) {
  owner = owner_;
  parent = parent_;
  detectGrounding = detectGrounding_;
  breakThreshold = breakThreshold_;
  damageThreshold = damageThreshold_;
  standupTargetRotation = standupTarget;
  // Without settings the controller stays empty, and StandupControl then does nothing.
  if (pidSettings)
    pid.emplace(*pidSettings);
  else
    pid.reset();
  localToNatural = w2nl * rotation();
  damage = 0;
}

void ManPart::ManualFixedUpdate(float deltaTime, bool standup, bool breakable) {
  // Damage must exceed the threshold; equal is not enough. Breaking comes before the posture
  // branch, so a part that loses its joints in this step gets no standing force in it.
  if (breakable && !isBrokenLocal && breakThreshold && *breakThreshold < damage) BreakJoint(brokenEffectTemplate);
  if (!IsBroken() && standup && standupTargetRotation && pid) {
    StandupControl(deltaTime, *standupTargetRotation);
  } else if (pid) {
    // Clearing the error while the part is not standing up keeps an old error from kicking it when
    // standing resumes.
    pid->ResetError();
  }
  // ReloadLastMotion puts these values back, undoing what a collision has changed since this step.
  if (auto* rb = rigidbody.Get()) {
    lastVelocity = rb->velocity();
    lastRotation = rb->rotation();
    lastAngularVelocity = rb->angularVelocity();
  }
}

// Steers the point one unit along the body's up axis towards where it would be in the target pose.
// For a body lying along x with an upright target, that point is (1,0,0) from the centre and its
// goal (0,1,0). A turn about the up axis moves neither point, so it is not corrected.
void ManPart::StandupControl(float deltaTime, const Quaternion& qTarget) {
  auto* rb = rigidbody.Get();
  if (!rb || !pid) return;
  const Vector3 p = rb->position();
  const Vector3 u = rb->rotation() * engine::kUp;
  const Quaternion target = qTarget * engine::Inverse(localToNatural);
  const Vector3 t = target * engine::kUp;
  const Vector3 f = pid->Update(p + u, p + t, deltaTime);
  // The equal and opposite pushes at the two ends cancel as a net force, so the part is turned
  // without being carried along.
  rb->AddForceAtPosition(f, p + u, ForceMode::Acceleration);
  rb->AddForceAtPosition(-f, p - u, ForceMode::Acceleration);
}

void ManPart::BreakJoint(const std::shared_ptr<engine::Template>& effectTemplate) {
  if (isBrokenLocal) return;
  auto joints = gameObject()->GetComponents<engine::Joint>();
  for (engine::Joint* j : joints) scene()->DestroyImmediate(j);
  if (!joints.empty()) isBrokenLocal = true;
  engine::Transform* root = effectRoot.Get();
  if (effectTemplate && root) {
    // The template's name is its root object's; a template without one goes by its path.
    std::string templateName = effectTemplate->ResourcePath();
    if (effectTemplate->Root().is_object() && effectTemplate->Root().contains("name"))
      templateName = effectTemplate->Root().value("name", templateName);
    engine::Log::Info("BreakJoint: " + name() + " " + templateName + " " + root->gameObject()->Name());
    if (engine::Scene* s = scene()) {
      // The effect becomes a child of effectRoot, and zeroing its local pose puts it exactly there
      // whatever pose the template holds.
      if (engine::GameObject* fx = effectTemplate->Instantiate(*s, root))
        fx->transform()->SetLocalPositionAndRotation(Vector3(0.0f), Quaternion(1, 0, 0, 0));
    }
  }
}

// The fallback lets callers test each hook for being set without checking for an owner first.
const CourseHooks& ManPart::CourseObjects() const {
  return owner ? owner->Hooks() : CourseHooks::None();
}

void ManPart::ReloadLastMotion() {
  auto* rb = rigidbody.Get();
  if (!rb) return;
  rb->SetVelocity(lastVelocity);
  rb->SetRotation(lastRotation);
  rb->SetAngularVelocity(lastAngularVelocity);
}

void ManPart::HitDestroyer(DestroyerObject* destroyer) {
  // One more than the threshold makes a single accepted hit enough: 50 gives 51, and the next step
  // that allows breaking removes the joints. A part without a threshold takes 1 and never breaks
  // from damage.
  const float d = breakThreshold.value_or(0.0f) + 1;
  if (!owner || !owner->IsEffectsDamage(d)) return;
  damage += d;
  const CourseHooks& hooks = CourseObjects();
  // Replaces the part's own effect, so the pending break shows the destroyer's, or none if no hook
  // supplies one.
  brokenEffectTemplate = hooks.destroyerEffect ? hooks.destroyerEffect(*destroyer) : nullptr;
}

void ManPart::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* other = collision.collider;
  if (!other || IsPlayerCollider(other)) return;
  // Counted before the object is sorted by kind, because OnCollisionExit counts down for each kind
  // alike.
  ++collisionCount;
  engine::GameObject& go = *other->gameObject();
  const CourseHooks& hooks = CourseObjects();
  // A solid gate does not end the handling: the same contact can still do impact damage below.
  if (Gate* gate = hooks.findGate ? hooks.findGate(go) : nullptr)
    if (owner) owner->OnCollisionGate(gate);
  if (DestroyerObject* destroyer = hooks.findDestroyer ? hooks.findDestroyer(go) : nullptr) {
    HitDestroyer(destroyer);
  } else if (!(hooks.isSoftWall && hooks.isSoftWall(go))) {
    // Impact is mass times speed squared: 2 at speed 5 gives 50, which counts at a damageThreshold
    // of 50. Weaker hits are dropped, while accepted ones add up over the flight.
    const float speed = glm::length(collision.relativeVelocity);
    const float impact = mass() * speed * speed;
    if (damageThreshold <= impact && owner && owner->IsEffectsDamage(impact)) damage += impact;
  }
  if (BreakableObject* b = hooks.findBreakable ? hooks.findBreakable(go) : nullptr) {
    // A collision may carry no contact points; the part's own position then stands in for the hit.
    const Vector3 hit = collision.contacts.empty() ? position() : collision.contacts.front().point;
    if (owner) owner->OnCollisionBreakableObject(b, -collision.relativeVelocity, hit);
  }
}

void ManPart::OnCollisionExit(const engine::Collision& collision) {
  // A null collider is the exit that follows the other side's removal; the man's own parts are
  // never removed while he flies, so it is one of the counted contacts going away.
  if (collision.collider && IsPlayerCollider(collision.collider)) return;
  // The floor keeps an exit without a counted enter from going negative, which would hide the next
  // ground contact from IsGrounding.
  collisionCount = std::max(0, collisionCount - 1);
}

// Triggers do not touch collisionCount, so passing through one never reads as standing on the
// ground.
void ManPart::OnTriggerEnter(engine::Collider* other) {
  if (!other || IsPlayerCollider(other)) return;
  const CourseHooks& hooks = CourseObjects();
  engine::GameObject& go = *other->gameObject();
  if (Gate* gate = hooks.findGate ? hooks.findGate(go) : nullptr) {
    if (owner) owner->OnCollisionGate(gate);
  } else if (DestroyerObject* d = hooks.findDestroyer ? hooks.findDestroyer(go) : nullptr) {
    HitDestroyer(d);
  }
}

// The walk ends at a null parent, so the parent chain must not form a loop.
bool ManPart::IsBroken() const {
  for (const ManPart* p = this; p; p = p->parent)
    if (p->isBrokenLocal) return true;
  return false;
}

// Without a rigid body the pushes and setters from here on are dropped, and the getters fall back
// to the transform's pose or zero. A mass of 0 also makes each impact 0.
void ManPart::AddForce(const Vector3& force, ForceMode mode) {
  if (auto* rb = rigidbody.Get()) rb->AddForce(force, mode);
}
void ManPart::AddForceAtPosition(const Vector3& force, const Vector3& at, ForceMode mode) {
  if (auto* rb = rigidbody.Get()) rb->AddForceAtPosition(force, at, mode);
}
void ManPart::AddTorque(const Vector3& torque, ForceMode mode) {
  if (auto* rb = rigidbody.Get()) rb->AddTorque(torque, mode);
}
Vector3 ManPart::position() const { return rigidbody ? rigidbody->position() : transform()->Position(); }
Quaternion ManPart::rotation() const { return rigidbody ? rigidbody->rotation() : transform()->Rotation(); }
Vector3 ManPart::velocity() const { return rigidbody ? rigidbody->velocity() : Vector3(0.0f); }
void ManPart::SetVelocity(const Vector3& v) {
  if (auto* rb = rigidbody.Get()) rb->SetVelocity(v);
}
float ManPart::maxAngularVelocity() const { return rigidbody ? rigidbody->maxAngularVelocity : 0.0f; }
void ManPart::SetMaxAngularVelocity(float w) {
  if (auto* rb = rigidbody.Get()) rb->maxAngularVelocity = w;
}
float ManPart::mass() const { return rigidbody ? rigidbody->mass() : 0.0f; }
void ManPart::SetMass(float m) {
  if (auto* rb = rigidbody.Get()) rb->SetMass(m);
}
