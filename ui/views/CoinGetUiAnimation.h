#pragma once
// Coins that pop out of a point and fly into the coin counter, each adding to it when it lands.
// A flight of `count` coins: each waits 0 to 0.25 s after the common delay, pops out in a random
// direction up to `popRadius` from the start in 0.5 to 1 s, then flies to the counter's coin icon
// in 0.5 to 0.75 s with a quintic ease-out, disappears and calls the owner's
// IncrementCoinCounter. Flights may overlap; the coins are children of this widget and stay
// (hidden) until the next Clear. A coin counts once on arrival even if a long frame carried it
// past its whole flight unseen, so the counter always ends at what was paid.

#include "engine/assets/AssetJson.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Template;
}
class MainUIView;

class CoinGetUiAnimation : public engine::Component {
 public:
  struct CoinInfo {
    engine::Ref<engine::ui::RectTransform> Coin;
    int32_t Additive = 1;
    float ElapsedTime = 0;
    float InitialTime = 0;
    float Time1 = 0;
    float Time2 = 0;
    engine::Vector2 InitialPos{0.0f};
    engine::Vector2 TargetPos1{0.0f};
    engine::Vector2 TargetPos2{0.0f};
    bool Arrived = false;  // counted: each coin adds once
  };

  std::shared_ptr<engine::Template> animationCoinTemplate;  // the default flying coin
  engine::Ref<engine::ui::RectTransform> counterCoinIcon;   // where the coins land
  float popRadius = 150;                                    // canvas units

  template <class V>
  void Reflect(V& v) {
    v("animationCoinTemplate", animationCoinTemplate);
    v("counterCoinIcon", counterCoinIcon);
    v("popRadius", popRadius);
  }

  void ManualStart() { Clear(); }
  void Clear();
  void ManualUpdate(float deltaTime, MainUIView* owner);
  // `count` coins worth `additive` each, from `startWorldPos`, after `delay` seconds, shaped by
  // `coinTemplate` (null: animationCoinTemplate).
  void Play(int32_t count, int32_t additive, const engine::Vector3& startWorldPos, float delay,
            const std::shared_ptr<engine::Template>& coinTemplate);
  static engine::Vector2 Ease(const engine::Vector2& p1, const engine::Vector2& p2, float t);

  const std::vector<CoinInfo>& Coins() const { return coins; }
  // Coins requested and not yet arrived.
  int32_t CoinsInFlight() const;

 private:
  engine::Vector2 ToLocal(const engine::Vector3& world) const;
  std::vector<CoinInfo> coins;
};
