#pragma once
// One body part of the man: its rigid body, the part it hangs from, the impact damage it took,
// its break rule, its ground contacts and a posture controller for standing up. Started and
// stepped by the flight control (or by ManStandup).
//
// Contacts with anything tagged "Player" (the man's own parts) are ignored throughout, so the
// parts never count or damage each other.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "player/PidController.h"

#include <memory>
#include <optional>

class ManControl;
struct CourseHooks;
class DestroyerObject;
namespace engine {
class Rigidbody;
class Template;
}  // namespace engine

class ManPart : public engine::Component {
 public:
  // ---- scene settings ----
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::Transform> effectRoot;
  std::shared_ptr<engine::Template> brokenEffectTemplate;

  template <class V>
  void Reflect(V& v) {
    v("rigidbody", rigidbody);
    v("effectRoot", effectRoot);
    v("brokenEffectTemplate", brokenEffectTemplate);
  }

  // `pidSettings` may be null for parts that never stand up; it must outlive the part.
  // `w2nl` is the inverse of the man's root rotation at start.
  void ManualStart(ManControl* owner, ManPart* parent, const PidSettings* pidSettings,
                   std::optional<engine::Quaternion> standupTargetRotation, const engine::Quaternion& w2nl,
                   bool detectGrounding, std::optional<float> breakThreshold, float damageThreshold);
  void ManualFixedUpdate(float deltaTime, bool standup, bool breakable);

  // Removes the joints on this part's object; `effectTemplate` (may be null) is shown at
  // effectRoot. Once only.
  void BreakJoint(const std::shared_ptr<engine::Template>& effectTemplate);
  void StandupControl(float deltaTime, const engine::Quaternion& qTarget);
  // Velocity, rotation and angular velocity back to the end of the previous physics step.
  void ReloadLastMotion();

  void AddForce(const engine::Vector3& force, engine::ForceMode mode);
  void AddForceAtPosition(const engine::Vector3& force, const engine::Vector3& position, engine::ForceMode mode);
  void AddTorque(const engine::Vector3& torque, engine::ForceMode mode);

  engine::Vector3 position() const;
  engine::Quaternion rotation() const;
  engine::Vector3 velocity() const;
  void SetVelocity(const engine::Vector3& v);
  float maxAngularVelocity() const;
  void SetMaxAngularVelocity(float w);
  float mass() const;
  void SetMass(float m);

  bool IsBroken() const;
  bool IsBrokenLocal() const { return isBrokenLocal; }
  bool IsGrounding() const { return detectGrounding && !IsBroken() && collisionCount > 0; }
  float Damage() const { return damage; }
  int32_t CollisionCount() const { return collisionCount; }
  ManControl* Owner() const { return owner; }
  ManPart* Parent() const { return parent; }
  const std::optional<float>& BreakThreshold() const { return breakThreshold; }
  float DamageThreshold() const { return damageThreshold; }
  const engine::Quaternion& LocalToNatural() const { return localToNatural; }
  const std::optional<engine::Quaternion>& StandupTargetRotation() const { return standupTargetRotation; }

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void HitDestroyer(DestroyerObject* destroyer);

  // The owner's level's hooks (none without an owner).
  const CourseHooks& CourseObjects() const;
  ManControl* owner = nullptr;
  ManPart* parent = nullptr;
  std::optional<PidController3> pid;
  std::optional<engine::Quaternion> standupTargetRotation;
  engine::Quaternion localToNatural{1, 0, 0, 0};
  float damage = 0;
  bool detectGrounding = false;
  std::optional<float> breakThreshold;
  float damageThreshold = 0;
  int32_t collisionCount = 0;
  bool isBrokenLocal = false;
  engine::Vector3 lastVelocity{0.0f};
  engine::Quaternion lastRotation{1, 0, 0, 0};
  engine::Vector3 lastAngularVelocity{0.0f};
};
