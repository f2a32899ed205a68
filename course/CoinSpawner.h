#pragma once
// Lays out a level's coins at level start from its children (layout markers, removed after use):
// one coin at each marker, or in `Segments` mode `segmentsCoins` coins evenly from the first to
// the second marker of each pair. Ids run over every position in a fixed order, so the same coin
// has the same id on every attempt and a coin saved as collected stays away.
//
// A level may hold spawners for several coin-layout variants (`abTestVersion`); the level picks
// one variant.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

class IMain;
class ILevel;
class Coin;

class CoinSpawner : public engine::Component {
 public:
  enum class SpawnMode : int32_t { Points = 0, Segments = 1 };

  struct CoinSettings {
    float farSize = 1;                   // 遠景でのサイズ
    float absorbedSize = 0.01f;          // 吸収時のサイズ
    float absorptionStartRadius = 10;    // 吸収開始半径
    float contactRadius = 2;             // 接触判定半径
    template <class V>
    void Reflect(V& v) {
      v("farSize", farSize);
      v("absorbedSize", absorbedSize);
      v("absorptionStartRadius", absorptionStartRadius);
      v("contactRadius", contactRadius);
    }
  };

  int32_t abTestVersion = 0;
  std::shared_ptr<engine::Template> coinTemplate;
  SpawnMode spawnMode = SpawnMode::Points;
  int32_t segmentsCoins = 0;
  // コインの設定: a spawner without the record (the key left out) lays out coins with the defaults.
  CoinSettings coinSettings;

  template <class V>
  void Reflect(V& v) {
    v("abTestVersion", abTestVersion);
    v("coinTemplate", coinTemplate);
    v("spawnMode", spawnMode);
    v("segmentsCoins", segmentsCoins);
    v("coinSettings", coinSettings);
  }

  int32_t AbTestVersion() const { return abTestVersion; }

  // The world positions the layout markers give, in order.
  std::vector<engine::Vector3> LayoutPositions() const;
  // Creates the coins; `id` is the level's running coin id and advances by one per position.
  std::vector<Coin*> Spawn(IMain* main, ILevel* level, int32_t& id);
};
