#pragma once
// A magnet that turns to face the man: each frame its rotation eases towards the look along the
// direction to him, followed by `rotationOffset`, by the share `rotationSpeed` x frame time. It
// only turns; a pull comes from a gravity field placed with it (BlackHoleGravity). Until a man is
// in the scene it keeps looking for one.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class Magnet : public engine::Component {
 public:
  float rotationSpeed = 2;
  engine::Vector3 rotationOffset{0.0f};  // Euler degrees

  template <class V>
  void Reflect(V& v) {
    v("rotationSpeed", rotationSpeed);
    v("rotationOffset", rotationOffset);
  }

  void Update() override;

  engine::Transform* Target() const { return player.Get(); }

 private:
  engine::Ref<engine::Transform> player;
};
