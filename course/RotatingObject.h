#pragma once
// A course piece that turns in bursts on its own clock: after `delay` seconds it turns for one
// second about `rotationAxis` (in its own frame) at `rotationSpeed` degrees a second shaped by
// `rotationCurve`, and with `shouldLoop` waits `delay` again and repeats. It starts at its first
// frame and runs on the frame time; it turns its transform.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class RotatingObject : public engine::Component {
 public:
  engine::Vector3 rotationAxis{0, 1, 0};
  float rotationSpeed = 30;  // degrees per second
  float delay = 0;
  bool shouldLoop = false;
  engine::AnimationCurve rotationCurve = engine::AnimationCurve::Constant(0, 1, 1);

  template <class V>
  void Reflect(V& v) {
    v("rotationAxis", rotationAxis);
    v("rotationSpeed", rotationSpeed);
    v("delay", delay);
    v("shouldLoop", shouldLoop);
    v("rotationCurve", rotationCurve);
  }

  void Start() override;

 private:
  engine::Routine Run();
};
