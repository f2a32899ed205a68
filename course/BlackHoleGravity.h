#pragma once
// A black hole (or a magnet's field) that pulls the man towards its centre while he is inside
// its sphere trigger: at distance d from the centre, with r its sphere's radius as it stands in
// the world (scale included), the pull is minForce + (maxForce - minForce) x forceCurve(d / r),
// a plain force. The curve on construction eases from 1 at the centre to 0 at the rim, so the
// pull runs from maxForce at the centre to minForce at the rim (5.5 halfway with 1 and 10). It
// runs by itself on the engine's trigger calls and pulls only what is tagged "Player".
//
// Decisions: the radius is the scaled one (an unscaled radius against a world distance would put
// a black hole scaled up tenfold at full pull far outside its own curve); a body is pulled once
// per step, measured from its own position, however many of its colliders are inside (the chest
// and its jetpack would pull the chest twice).

#include "course/BodiesInside.h"
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

class BlackHoleGravity : public engine::Component {
 public:
  float maxForce = 10;
  float minForce = 1;
  engine::AnimationCurve forceCurve{{{0, 1, 0, 0}, {1, 0, 0, 0}}};

  template <class V>
  void Reflect(V& v) {
    v("maxForce", maxForce);
    v("minForce", minForce);
    v("forceCurve", forceCurve);
  }

  // The pull's size at `distance` from the centre.
  float ForceAt(float distance) const;
  // The sphere trigger's radius in the world; 0 without one.
  float Radius() const;

  void FixedUpdate() override { pushed.NewStep(); }
  void OnTriggerStay(engine::Collider* other) override;

 private:
  PushedThisStep pushed;
};
