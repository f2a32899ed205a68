/*
 * Aims by one Slerp per frame from the current rotation, so the only state kept is the target
 * reference, searched for again whenever it is empty.
 */
#include "course/Magnet.h"

#include "course/Hazards.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

void Magnet::Update() {
  engine::Transform* t = transform();
  if (!player) player = course::FindClosestPlayer(*scene(), t->Position());
  if (!player) return;
  const engine::Vector3 d = engine::Normalize(player->Position() - t->Position());
  if (engine::Dot(d, d) == 0) return;
  // Multiplied on the right, the offset is applied in the look's own frame.
  const engine::Quaternion look = engine::LookRotation(d) * engine::Euler(rotationOffset);
  t->SetRotation(engine::Slerp(t->Rotation(), look, rotationSpeed * engine::Time::DeltaTime()));
}
