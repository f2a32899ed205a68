#pragma once
// Scrolls the main texture of its own object's renderer: the offset grows by `scrollSpeed`
// texture units per second of game time since start, in the first texture coordinate while
// `scrollY` is set and in the second otherwise (the flag's name says the opposite of what it
// moves; content relies on it as it is). The renderer gets its own material instance, so other
// objects sharing the material stay still. Running water, a moving belt.

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class UVOffset : public engine::Component {
 public:
  float scrollSpeed = 0.5f;
  bool scrollY = true;

  template <class V>
  void Reflect(V& v) {
    v("scrollSpeed", scrollSpeed);
    v("scrollY", scrollY);
  }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::MeshRenderer> renderer;
};
