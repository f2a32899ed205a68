/*
 * Turns contacts with the man into a single clear. Both physics callbacks hand the touching object
 * to Touch, which filters it by tag and body part, then latches the flag and creates the effect.
 */
#include "course/Goal.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/ManPart.h"

void Goal::OnCollisionEnter(const engine::Collision& collision) { Touch(collision.gameObject); }

void Goal::OnTriggerEnter(engine::Collider* other) { Touch(other ? other->gameObject() : nullptr); }

void Goal::Touch(engine::GameObject* other) {
  if (!other || !other->CompareTag("Player")) return;
  // A collider of the man may sit on a child of its part's object.
  const ManPart* part = other->GetComponentInParent<ManPart>(true);
  if (!part || part->IsBroken() || clear) return;
  // Nothing here resets the flag, so later contacts return above and cannot create the effect
  // again.
  clear = true;
  if (clearEffect)
    if (engine::GameObject* fx = clearEffect->Instantiate(*scene(), transform()))
      fx->transform()->SetLocalPosition(engine::Vector3(0, 0.5f, 0));
}
