/*
 * Runs a coin from creation to pick-up. Spawn makes the object and ManualStart must then give it
 * its links and sizes. Entering the trigger sets startTracking, which lets ManualFixedUpdate move
 * the body towards the man and ManualUpdate shrink the visual. Both contact routes end in
 * OnContact, where the got flag lets Collect run once.
 */
#include "course/Coin.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/ILevel.h"
#include "player/IMain.h"
#include "player/Player.h"
#include "services/AbTests.h"
#include "sound/SoundManager.h"

#include <algorithm>

Coin* Coin::Spawn(const engine::Template& coinTemplate, int32_t id, const engine::Vector3& position,
                  engine::Transform* parent) {
  engine::Scene* scene = parent ? parent->scene() : engine::Scene::Active();
  if (!scene) return nullptr;
  engine::GameObject* go = coinTemplate.Instantiate(*scene, position, engine::Quaternion(1, 0, 0, 0), parent);
  if (!go) return nullptr;
  auto* c = go->GetComponent<Coin>();
  if (!c) {
    engine::Log::Error("Coin: the coin template {} has no Coin component", coinTemplate.ResourcePath());
    // A wrong template's instance is removed at once, so it leaves no stray object in the level.
    scene->DestroyImmediate(go);
    return nullptr;
  }
  c->id = id;
  return c;
}

void Coin::ManualStart(IMain* m, ILevel* l, float farSize, float nearSize, float collisionSizeFactor,
                       float triggerSizeFactor) {
  main = m;
  level = l;
  farSizeFactor = farSize;
  nearSizeFactor = nearSize;
  startTracking = false;
  // With coins switched off the object is only deactivated, not destroyed, so pointers to it stay
  // usable.
  if (main && main->GetAbTests().CoinVersion() <= 0) gameObject()->SetActive(false);
  if (coin) coin->SetLocalScale(engine::Vector3(farSizeFactor * DEFAULT_SCALE));
  if (collisionCollider) collisionCollider->transform()->SetLocalScale(engine::Vector3(collisionSizeFactor));
  if (triggerCollider) triggerCollider->transform()->SetLocalScale(engine::Vector3(triggerSizeFactor));
}

void Coin::ManualUpdate(float deltaTime, Player* player) {
  if (body) {
    // Upright in the world, turning at 100 degrees a second.
    if (!spinKnown) spin = body->EulerAngles().y;
    spinKnown = true;
    // Wrapping keeps the angle small: 350 degrees plus 0.2 s of turning is 370, stored as 10.
    spin = engine::math::Repeat(spin + 100 * deltaTime, 360.0f);
    body->SetRotation(engine::AngleAxis(spin, engine::kUp));
  }
  if (!startTracking || !player || !rigidbody || !triggerCollider || !coin) return;
  float d = engine::Distance(rigidbody->position(), player->Position());
  // One axis is enough, since ManualStart gives the trigger the same scale on all three.
  float r = triggerCollider->radius() * triggerCollider->transform()->LocalScale().x;
  float k = r > 0 ? std::clamp(d / r, 0.0f, 1.0f) : 0.0f;
  float nearScale = nearSizeFactor * DEFAULT_SCALE, farScale = farSizeFactor * DEFAULT_SCALE;
  // With size factors 1 and 0.01 the scale runs from 5 at the trigger's edge to 0.05 at the man;
  // halfway in it is 2.525.
  coin->SetLocalScale(engine::Vector3(nearScale + k * (farScale - nearScale)));
}

void Coin::ManualFixedUpdate(float deltaTime, Player* player) {
  if (!startTracking || !rigidbody || !player) return;
  trackingTime += deltaTime;
  // k is the share of the remaining gap closed in this step, and it grows with time. With 0.02 s
  // steps it starts at 0.04, and from 0.5 s on it is 1, which puts the coin on the man wherever he
  // has moved.
  float k = std::clamp(trackingTime * 2, 0.0f, 1.0f);
  engine::Vector3 p = rigidbody->position();
  rigidbody->SetPosition(p + (player->Position() - p) * k);
}

void Coin::OnTriggerEnter(engine::Collider* other) {
  // Once tracking has begun, further body parts entering must not reset the timer, or the draw-in
  // would start over.
  if (!other || !other->gameObject()->CompareTag("Player") || startTracking) return;
  startTracking = true;
  trackingTime = 0;
}

void Coin::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
  OnContact();
}

void Coin::OnContact() {
  if (!got) Collect();
}

void Coin::Collect() {
  // Set before anything else, so another contact while the object still exists cannot count the
  // coin twice.
  got = true;
  if (main) main->GetCoin(id);
  if (level) level->PlayCoinGetEffect(effectTemplate);
  if (main && main->GetAbTests().SoundVersion() > 0)
    if (Dovra::SoundManager* sound = main->SoundManager())
      sound->PlaySe("coin", main->GetAbTests().CoinVersion() <= 1 ? 1.0f : 0.4f, false, true, 1, 0, false);
  gameObject()->scene()->Destroy(gameObject());
}
