#pragma once
// A spider web that catches the man: when a collider of a player enters its trigger, every rigid
// body of that player stops and is held (kinematic). For `struggleDuration` seconds he and the
// web shake sideways by `struggleAmount` (the shifts add up frame by frame, as a struggle does),
// then he hangs still until `immobilizeDuration` seconds have passed in all; then he falls free
// and the web is gone. It runs by itself on the engine's trigger call and a routine on the frame
// clock.
//
// Decisions: each player is held once, however many of his colliders enter (fifteen holds for
// the man would multiply the shake and make it drift); held bodies are weak references, so a part
// destroyed meanwhile is skipped.

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

#include <vector>

class Player;

class SpiderWebEffect : public engine::Component {
 public:
  float immobilizeDuration = 3;
  float struggleDuration = 2;
  float struggleAmount = 0.02f;

  template <class V>
  void Reflect(V& v) {
    v("immobilizeDuration", immobilizeDuration);
    v("struggleDuration", struggleDuration);
    v("struggleAmount", struggleAmount);
  }

  void OnTriggerEnter(engine::Collider* other) override;

  // How many players the web has caught (each once).
  size_t Caught() const { return caught.size(); }
  bool Holding() const { return holding > 0; }

 private:
  engine::Routine Hold(engine::Ref<Player> player);

  std::vector<engine::Ref<Player>> caught;
  int holding = 0;
};
