#pragma once
// A volume of soft air: every rigid body inside its trigger is pushed by `gravity` (an
// acceleration) scaled by its height in the volume, from `gravityScaleMin` at the bottom to
// `gravityScaleMax` at the top (heights measured against `gravity`, in the volume's own frame,
// where it spans -0.5 .. 0.5). A cushion under a ledge, an updraft, a ceiling that presses down.
// It runs on the engine's physics-step and trigger calls, not the level's.
//
// Decisions: a body is pushed once per step however many of its colliders are inside (the
// man's chest and its jetpack would double it), and it is held weakly, so a body destroyed inside
// (a collected coin, a shatter piece) drops out. A body counts while any of its colliders is in.

#include "course/BodiesInside.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

class SoftSky : public engine::Component {
 public:
  engine::Vector3 gravity{0, -9.81f, 0};
  float gravityScaleMin = 0;
  float gravityScaleMax = 1;

  template <class V>
  void Reflect(V& v) {
    v("gravity", gravity);
    v("gravityScaleMin", gravityScaleMin);
    v("gravityScaleMax", gravityScaleMax);
  }

  // The push for a body at `localPosition` in the volume's frame; zero outside the band.
  engine::Vector3 PushAt(const engine::Vector3& localPosition) const;
  std::vector<engine::Rigidbody*> Targets() { return targets.Live(); }

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  BodiesInside targets;
};
