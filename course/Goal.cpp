#include "course/Goal.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace {
Goal::BodyPartTest& PartTest() {
  static Goal::BodyPartTest test;
  return test;
}
}  // namespace

void Goal::SetBodyPartTest(BodyPartTest test) { PartTest() = std::move(test); }

void Goal::OnCollisionEnter(const engine::Collision& collision) { Touch(collision.gameObject); }

void Goal::OnTriggerEnter(engine::Collider* other) { Touch(other ? other->gameObject() : nullptr); }

void Goal::Touch(engine::GameObject* other) {
  if (!other || !other->CompareTag("Player")) return;
  const auto& test = PartTest();
  if (!test || test(other) == PartState::Unbroken) clear = true;
}
