#pragma once
// Pieces the self-running hazards (creatures, force fields) share: one-shot effects that clear
// themselves away after a time, finding the man by his tag, the level that holds an object, and
// moving a body the way its kind allows.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace engine {
class Scene;
class Template;
class Transform;
class GameObject;
class Rigidbody;
}  // namespace engine

// Destroys its object once `seconds` of game time have passed (an effect whose creator may be
// gone by then: a missile destroys itself as its explosion starts).
class DestroyAfter : public engine::Component {
 public:
  float seconds = 0;
  template <class V>
  void Reflect(V& v) {
    v("seconds", seconds);
  }
  void Update() override;
};

namespace course {

// Creates `effect` at the world `position` and `rotation` under `parent` (null: a root object),
// with the local scale `scale`, and destroys it `seconds` later (never, for 0 or less: the
// effect's own stop action then ends it). Null without a template.
engine::GameObject* PlayEffect(engine::Scene& scene, const std::shared_ptr<engine::Template>& effect,
                               const engine::Vector3& position, const engine::Quaternion& rotation,
                               engine::Transform* parent, float seconds,
                               const engine::Vector3& scale = engine::Vector3(1.0f));

// The object tagged "Player" nearest to `from` (a later one replaces an earlier one only when
// strictly nearer), or null when there is none.
engine::Transform* FindClosestPlayer(const engine::Scene& scene, const engine::Vector3& from);

// The transform of the level whose content holds `c` (the nearest ancestor with a level
// component), else the scene root above it.
engine::Transform* LevelOf(const engine::Component& c);

// A kinematic move: a kinematic body glides there in the next step (the others feel its speed);
// any other body is put there, keeping its velocity.
void MoveBody(engine::Rigidbody& body, const engine::Vector3& position);
void TurnBody(engine::Rigidbody& body, const engine::Quaternion& rotation);

// `from` turned towards `to` by at most `maxRadians`, keeping its length.
engine::Vector3 RotateTowards(const engine::Vector3& from, const engine::Vector3& to, float maxRadians);

// "(x, y, z)" with two decimals, as the hazards write vectors into the log.
std::string FormatVector(const engine::Vector3& v);

}  // namespace course
