/*
 * Gives each newly caught player a Hold routine of his own, which freezes his bodies, shakes them,
 * waits and lets go. Routines may overlap, so `holding` counts those still running.
 */
#include "course/SpiderWebEffect.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>

void SpiderWebEffect::OnTriggerEnter(engine::Collider* other) {
  Player* player = other ? other->gameObject()->GetComponentInParent<Player>() : nullptr;
  if (!player) return;
  // Entries are not removed on release, so a player who touches the web again is not held twice.
  if (std::find(caught.begin(), caught.end(), engine::Ref<Player>(player)) != caught.end()) return;
  caught.emplace_back(player);
  StartRoutine(Hold(engine::Ref<Player>(player)));
}

engine::Routine SpiderWebEffect::Hold(engine::Ref<Player> player) {
  ++holding;
  std::vector<engine::Ref<engine::Rigidbody>> held;
  for (engine::Rigidbody* body : player->GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetVelocity(engine::Vector3(0.0f));
    body->SetAngularVelocity(engine::Vector3(0.0f));
    body->SetIsKinematic(true);
    held.emplace_back(body);
  }
  const engine::Vector3 webAt = transform()->Position();
  for (float elapsed = 0; elapsed < struggleDuration; elapsed += engine::Time::DeltaTime()) {
    const engine::Vector3 shift(struggleAmount * std::sin(10 * static_cast<float>(engine::Time::TimeSinceStart())), 0, 0);
    transform()->SetPosition(webAt + shift);
    for (auto& b : held)
      if (b) b->SetPosition(b->position() + shift);
    co_await engine::NextFrame();
  }
  // Only the remainder is waited: 3 seconds in all with 2 of struggle leaves 1.
  co_await engine::WaitForSeconds(immobilizeDuration - struggleDuration);
  for (auto& b : held)
    if (b) b->SetIsKinematic(false);
  // The web must outlast every hold, since the others still move its transform and have bodies to
  // release.
  if (--holding == 0) scene()->Destroy(gameObject());
}
