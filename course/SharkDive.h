#pragma once
// A shark that leaps across the course again and again: it appears at `pointA` with its dive
// effect (a burst of spray), glides at `speed` in a straight line to `pointB`, waits there
// `respawnDelay` seconds and appears at A again. It runs by itself on the engine's physics step;
// its body should be kinematic, so the man who meets it is hit with its speed.
//
// Decisions: the last step stops at B instead of passing it (a step longer than the 0.1 m
// arrival distance would otherwise jump to and fro across B forever); the dive effect is destroyed
// after `effectDuration` by itself, so it outlives nothing it belongs to.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <memory>

class SharkDive : public engine::Component {
 public:
  engine::Ref<engine::Transform> pointA, pointB;
  float speed = 10;
  float respawnDelay = 2;
  std::shared_ptr<engine::Template> diveEffect;
  engine::Vector3 effectRotation{0.0f};  // Euler degrees
  float effectDuration = 2;
  engine::Ref<engine::Transform> effectRoot;
  engine::Vector3 effectScale{1.0f};

  template <class V>
  void Reflect(V& v) {
    v("pointA", pointA);
    v("pointB", pointB);
    v("speed", speed);
    v("respawnDelay", respawnDelay);
    v("diveEffect", diveEffect);
    v("effectRotation", effectRotation);
    v("effectDuration", effectDuration);
    v("effectRoot", effectRoot);
    v("effectScale", effectScale);
  }

  void Start() override;
  void FixedUpdate() override;

  bool IsRespawning() const { return isRespawning; }
  static constexpr float kArrival = 0.1f;  // metres from B that count as there

 private:
  void Respawn();
  engine::Routine CoRespawn();

  engine::Ref<engine::Rigidbody> rb;
  bool isRespawning = false;
};
