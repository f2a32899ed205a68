/*
 * Gives the hazards their shared steps: creating effects, finding a target, finding the level,
 * moving bodies and turning vectors. The functions in the namespace keep no state between calls.
 * What has to last is left to DestroyAfter, which PlayEffect attaches to an effect so that its
 * countdown runs on the effect's own object.
 */
#include "course/Hazards.h"

#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "player/ILevel.h"
#include "player/Player.h"

#include <cmath>
#include <fmt/format.h>

void DestroyAfter::Update() {
  seconds -= engine::Time::DeltaTime();
  // The pending check avoids asking for destruction twice if Update runs again while the object is
  // still waiting to be removed.
  if (seconds <= 0 && !gameObject()->DestroyPending()) scene()->Destroy(gameObject());
}

namespace course {

engine::GameObject* PlayEffect(engine::Scene& scene, const std::shared_ptr<engine::Template>& effect,
                               const engine::Vector3& position, const engine::Quaternion& rotation,
                               engine::Transform* parent, float seconds, const engine::Vector3& scale) {
  if (!effect) return nullptr;
  engine::GameObject* go = effect->Instantiate(scene, position, rotation, parent);
  if (!go) return nullptr;
  // This replaces the template's own root scale, and being local it is still multiplied by the
  // parent's scale.
  go->transform()->SetLocalScale(scale);
  if (seconds > 0) go->AddComponent<DestroyAfter>()->seconds = seconds;
  return go;
}

engine::Transform* FindClosestPlayer(const engine::Scene& scene, const engine::Vector3& from) {
  engine::Transform* best = nullptr;
  float bestDistance = 0;
  for (engine::GameObject* go : scene.FindGameObjectsWithTag(Player::Tag)) {
    const float d = engine::Distance(go->transform()->Position(), from);
    // bestDistance holds no real distance until best is set, so the null test has to come first.
    if (!best || d < bestDistance) {
      best = go->transform();
      bestDistance = d;
    }
  }
  return best;
}

// Walks up from the component's own object and stops at the first one that carries an ILevel.
// `top` trails the walk, so without a level it ends as the last transform before the null parent.
engine::Transform* LevelOf(const engine::Component& c) {
  engine::Transform* top = c.transform();
  for (engine::Transform* t = c.transform(); t; t = t->Parent()) {
    top = t;
    for (const auto& comp : t->gameObject()->Components())
      if (dynamic_cast<const ILevel*>(comp.get())) return t;
  }
  return top;
}

void MoveBody(engine::Rigidbody& body, const engine::Vector3& position) {
  if (body.isKinematic()) body.MovePosition(position);
  else body.SetPosition(position);
}

void TurnBody(engine::Rigidbody& body, const engine::Quaternion& rotation) {
  if (body.isKinematic()) body.MoveRotation(rotation);
  else body.SetRotation(rotation);
}

engine::Vector3 RotateTowards(const engine::Vector3& from, const engine::Vector3& to, float maxRadians) {
  const float angle = glm::radians(engine::Angle(from, to));
  // The second test keeps a zero angle out of the division below even when maxRadians is negative.
  if (angle <= maxRadians || angle <= 0) return engine::Normalize(to) * glm::length(from);
  const engine::Vector3 turned = engine::Slerp(engine::Normalize(from), engine::Normalize(to), maxRadians / angle);
  return engine::Normalize(turned) * glm::length(from);
}

std::string FormatVector(const engine::Vector3& v) {
  // A component that is zero but for rounding (cos 90) reads 0.00, not -0.00.
  auto shown = [](float x) { return std::abs(x) < 0.005f ? 0.0f : x; };
  // The 0.005 limit is half of the last printed digit: -0.004 is shown as 0.00, while -0.006 still
  // gives -0.01.
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", shown(v.x), shown(v.y), shown(v.z));
}

}  // namespace course
