#pragma once
// A coin along the course. Entering its trigger volume starts the draw-in: for half a second the
// coin's body closes on the man while its visual shrinks from the far size to the absorbed size.
// Touching its contact sphere collects it: the game controller counts and saves it, the level
// plays the collect effect, and the coin goes. The shipped coin's contact sphere is a trigger with
// a CoinContact, so it does not shove the man; a solid one (collisionCollider not a trigger) is
// collected by the contact itself.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <cstdint>
#include <memory>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

class IMain;
class ILevel;
class Player;

class Coin : public engine::Component {
 public:
  static constexpr float DEFAULT_SCALE = 5;

  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::Transform> coin;  // the visual, scaled by size
  engine::Ref<engine::Transform> body;  // the part of the visual that spins
  engine::Ref<engine::SphereCollider> collisionCollider;
  engine::Ref<engine::SphereCollider> triggerCollider;
  std::shared_ptr<engine::Template> effectTemplate;

  template <class V>
  void Reflect(V& v) {
    v("rigidbody", rigidbody);
    v("coin", coin);
    v("body", body);
    v("collisionCollider", collisionCollider);
    v("triggerCollider", triggerCollider);
    v("effectTemplate", effectTemplate);
  }

  // Creates a coin from this (template) coin's object at `position`, unrotated, under `parent`.
  static Coin* Spawn(const engine::Template& coinTemplate, int32_t id, const engine::Vector3& position,
                     engine::Transform* parent);

  void ManualStart(IMain* main, ILevel* level, float farSizeFactor, float nearSizeFactor, float collisionSizeFactor,
                   float triggerSizeFactor);
  void ManualUpdate(float deltaTime, Player* player);
  void ManualFixedUpdate(float deltaTime, Player* player);

  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // The man touched the contact sphere: collect the coin, once.
  void OnContact();

  int32_t Id() const { return id; }
  bool Got() const { return got; }
  bool StartTracking() const { return startTracking; }

 private:
  void Collect();

  int32_t id = 0;
  IMain* main = nullptr;
  ILevel* level = nullptr;
  float farSizeFactor = 1;
  float nearSizeFactor = 0.01f;
  bool startTracking = false;
  float trackingTime = 0;
  bool got = false;
  // The spin's heading in degrees about the world's up axis, kept rather than read back from the
  // body's rotation every frame: that round trip through Euler angles was most of a coin's frame.
  float spin = 0;
  bool spinKnown = false;
};
