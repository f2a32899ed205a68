#pragma once
// A shark that swims to and fro between `pointA` and `pointB`, swaying as it goes, and leaps
// `jumpDelay` seconds after reaching each end (an upward impulse of `jumpForce`, with its jump
// effect); when it falls back onto the water the same effect splashes. It runs by itself on the
// engine's physics step. Its body is a dynamic one that gravity brings back down: the swim and
// the turns set its pose, keeping the velocity the leap gave it.
//
// Decision: the last stroke stops at the end point instead of passing it (see SharkDive).

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <memory>

class SharkPatrol : public engine::Component {
 public:
  engine::Ref<engine::Transform> pointA, pointB;
  float speed = 5;
  float rotationSpeed = 2;
  float initialRotationOffset = 0;  // degrees about the vertical
  float swayAmplitude = 15;
  float swayFrequency = 1;
  float jumpForce = 5;
  float jumpDelay = 1;
  std::shared_ptr<engine::Template> jumpEffect;
  engine::Vector3 effectRotation{0.0f};  // Euler degrees
  float effectDuration = 2;
  engine::Ref<engine::Transform> jumpEffectRoot;

  template <class V>
  void Reflect(V& v) {
    v("pointA", pointA);
    v("pointB", pointB);
    v("speed", speed);
    v("rotationSpeed", rotationSpeed);
    v("initialRotationOffset", initialRotationOffset);
    v("swayAmplitude", swayAmplitude);
    v("swayFrequency", swayFrequency);
    v("jumpForce", jumpForce);
    v("jumpDelay", jumpDelay);
    v("jumpEffect", jumpEffect);
    v("effectRotation", effectRotation);
    v("effectDuration", effectDuration);
    v("jumpEffectRoot", jumpEffectRoot);
  }

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Transform* TargetPoint() const { return targetPoint.Get(); }
  bool CanJump() const { return canJump; }

 private:
  void PlayJumpEffect();

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Transform> targetPoint;
  float swayAngle = 0;
  bool canJump = false;
  double jumpStartTime = 0;
};
