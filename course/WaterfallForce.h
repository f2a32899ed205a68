#pragma once
// A waterfall (or any stream) that pushes whatever is inside its trigger: a plain force of
// `forceMagnitude` along world right turned by `forceAngle` degrees about the world forward axis,
// (cos a, sin a, 0) x forceMagnitude: -90 pushes straight down, 0 along world x. It runs by
// itself on the engine's trigger calls, on every body whose collider carries the body on its own
// object.
//
// Decisions: each body is pushed once per step however many of its colliders are inside, and
// "Applying force: {0} to {1}" is logged once each time a body comes in, not for every collider in
// every step (hundreds of lines a second for the man).

#include "course/BodiesInside.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

class WaterfallForce : public engine::Component {
 public:
  float forceMagnitude = 10;
  float forceAngle = 45;  // degrees

  template <class V>
  void Reflect(V& v) {
    v("forceMagnitude", forceMagnitude);
    v("forceAngle", forceAngle);
  }

  engine::Vector3 Force() const;

  void FixedUpdate() override { pushed.NewStep(); }
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;

 private:
  BodiesInside inside;
  std::vector<engine::Ref<engine::Rigidbody>> toLog;  // came in, not yet told
  PushedThisStep pushed;
};
