#pragma once
// Makes the light of its own object flicker: its intensity fades over `AccelerateTime` seconds
// to a level drawn uniformly from [`MinLightIntensity`, `MaxLightIntensity`], then to the next,
// on the physics-step clock. The first fade runs from the light's own intensity to 1. Without a
// light on its object it does nothing.

#include "engine/render/Light.h"
#include "engine/scene/Component.h"

class FlickerLight : public engine::Component {
 public:
  float MinLightIntensity = 0.5f;
  float MaxLightIntensity = 2.3f;
  float AccelerateTime = 0.15f;

  template <class V>
  void Reflect(V& v) {
    v("MinLightIntensity", MinLightIntensity);
    v("MaxLightIntensity", MaxLightIntensity);
    v("AccelerateTime", AccelerateTime);
  }

  void Start() override;
  void FixedUpdate() override;

  float TargetIntensity() const { return _targetIntensity; }

 private:
  void Step(float deltaTime);

  float _targetIntensity = 1;
  float _lastIntensity = 1;
  float _timePassed = 0;
  engine::Ref<engine::Light> _lt;
};
