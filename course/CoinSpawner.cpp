/*
 * Turns the child markers into coins. Spawn reads all positions first, marks the markers for
 * removal, then gives out ids, skips coins the user data already holds and creates the rest.
 * ManualStart runs on the new coins in a final pass.
 */
#include "course/CoinSpawner.h"

#include "course/Coin.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "data/UserData.h"
#include "player/IMain.h"

#include <algorithm>

std::vector<engine::Vector3> CoinSpawner::LayoutPositions() const {
  std::vector<engine::Vector3> markers;
  for (engine::Transform* child : transform()->Children()) markers.push_back(child->Position());
  if (spawnMode == SpawnMode::Points) return markers;

  std::vector<engine::Vector3> positions;
  const int n = std::max(segmentsCoins, 0);
  // Markers are used two by two without sharing ends, so a fifth marker after two pairs is left
  // out.
  for (size_t pair = 0; pair + 1 < markers.size(); pair += 2) {
    const engine::Vector3 a = markers[pair], b = markers[pair + 1];
    for (int i = 0; i < n; ++i) {
      // Three coins sit at 0, 0.5 and 1 along the segment. For a single coin the divisor is held
      // at 1, which avoids dividing by zero and puts it on the first marker.
      float t = std::clamp(static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1)), 0.0f, 1.0f);
      positions.push_back(a + (b - a) * t);
    }
  }
  return positions;
}

std::vector<Coin*> CoinSpawner::Spawn(IMain* main, ILevel* level, int32_t& id) {
  const std::vector<engine::Vector3> positions = LayoutPositions();
  // The markers go at the end of the frame; the coins made below are not among them.
  for (engine::Transform* child : transform()->Children()) scene()->Destroy(child->gameObject());

  std::vector<Coin*> coins;
  int got = 0;
  const bool longSequence = main && main->LongLevelSequence();
  if (!coinTemplate && !positions.empty())
    engine::Log::Error("CoinSpawner: {} has no coin template; no coins laid out", name());
  for (const engine::Vector3& p : positions) {
    // The id advances before any skip, so collected coins do not shift the others: starting at 7,
    // the third position gets 9 even if 8 is already saved.
    const int32_t coinId = id++;
    if (main && main->GetUserData().HasCoinId(coinId, longSequence)) {
      ++got;
      continue;
    }
    if (!coinTemplate) continue;
    if (Coin* c = Coin::Spawn(*coinTemplate, coinId, p, transform())) coins.push_back(c);
  }
  engine::Log::Info("CoinSpawner: got={0}, spawn={1}", got, coins.size());
  for (Coin* c : coins)
    c->ManualStart(main, level, coinSettings.farSize, coinSettings.absorbedSize, coinSettings.contactRadius,
                   coinSettings.absorptionStartRadius);
  return coins;
}
