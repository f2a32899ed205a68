#pragma once
// Shows its object only after `delay` seconds: at its first frame it switches off the renderer
// and the collider of its own object (each if there is one) and switches them on again once the
// delay has passed on the frame clock. Something that is not there cannot be hit.

#include "engine/scene/Component.h"

class DelayedAppearance : public engine::Component {
 public:
  float delay = 2;

  template <class V>
  void Reflect(V& v) {
    v("delay", delay);
  }

  void Start() override;

 private:
  engine::Routine Run();
};
