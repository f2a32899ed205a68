#pragma once
// The coin's contact sphere: a trigger on its own object under the coin, whose entry by the man
// collects the coin. A solid sphere would collect it just the same, but as the draw-in carries
// the coin onto the man (a kinematic body set down half a metre deep in him in one step) the
// contact would throw him off his line, up to some metres a second on a limb per coin; a row of
// six could tip him into the sea. Drawn-in coins are meant to be absorbed, not to hit him.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

class Coin;

class CoinContact : public engine::Component {
 public:
  engine::Ref<Coin> coin;

  template <class V>
  void Reflect(V& v) {
    v("coin", coin);
  }

  void OnTriggerEnter(engine::Collider* other) override;
};
