#pragma once
// A missile that chases the man: each frame it turns its nose towards him by at most
// `rotationSpeed` radians a second and flies on at `speed`, so a man who keeps moving and turns
// more sharply than it can outruns it. On touching anything tagged "Player" it explodes: its
// explosion effect shows under the level and the missile is gone. Until a man is in the scene it
// keeps looking for one. It runs by itself on the engine's frame and contact calls, moving its
// transform.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <memory>

class HomingMissile : public engine::Component {
 public:
  float speed = 10;
  float rotationSpeed = 2;  // radians per second
  std::shared_ptr<engine::Template> explosionEffect;
  float effectDuration = 2;
  engine::Vector3 effectRotation{0.0f};  // Euler degrees

  template <class V>
  void Reflect(V& v) {
    v("speed", speed);
    v("rotationSpeed", rotationSpeed);
    v("explosionEffect", explosionEffect);
    v("effectDuration", effectDuration);
    v("effectRotation", effectRotation);
  }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Transform* Target() const { return player.Get(); }
  bool Exploded() const { return exploded; }

 private:
  void Explode();

  engine::Ref<engine::Transform> player;
  bool exploded = false;
};
