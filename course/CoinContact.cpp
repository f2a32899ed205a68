/*
 * Passes a touch by a "Player" collider on to the linked coin, which ignores repeats.
 */
#include "course/CoinContact.h"

#include "course/Coin.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

void CoinContact::OnTriggerEnter(engine::Collider* other) {
  if (coin && other && other->gameObject()->CompareTag("Player")) coin->OnContact();
}
