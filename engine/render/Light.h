#pragma once
// The sun: a directional light shining along its object's forward (z) axis. The renderer lights
// with the first enabled one and casts its shadows when `shadows` is on.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Light final : public Component {
 public:
  std::string TypeName() const override { return "Light"; }

  Color color{1.0f, 0.96f, 0.9f};  // sRGB
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.8f;  // 0: shadows do not darken, 1: fully dark but ambient
  float shadowBias = 1.0f;  // depth offset in shadow-map texels, against self-shadowing stripes

  // Direction the light travels in, in the world.
  Vector3 Direction() const;
  // The first enabled light, or null.
  static Light* Main();

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
    v("shadowBias", shadowBias);
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
