/*
 * Runs an endless chain of linear fades on one light. Start and FixedUpdate feed time to Step,
 * which blends from the last level reached to the target and, on arrival, draws the next target
 * and restarts the fade clock.
 */
#include "course/FlickerLight.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

void FlickerLight::Start() {
  _lt = GetComponent<engine::Light>();
  if (_lt) _lastIntensity = _lt->intensity;
  Step(engine::Time::FixedDeltaTime());
}

void FlickerLight::FixedUpdate() { Step(engine::Time::FixedDeltaTime()); }

void FlickerLight::Step(float deltaTime) {
  engine::Light* light = _lt.Get();
  if (!light) return;
  _timePassed += deltaTime;
  // A fade time of zero or less is a jump: the fade is over at once.
  const float t = AccelerateTime > 0 ? engine::math::Clamp01(_timePassed / AccelerateTime) : 1.0f;
  // With a fade time of 0.15 and 0.03 passed, t is 0.2, so a fade from 1 to 2 stands at 1.2.
  light->intensity = _lastIntensity + t * (_targetIntensity - _lastIntensity);
  if (std::abs(light->intensity - _targetIntensity) <= 0.0001f) {
    _lastIntensity = light->intensity;
    _targetIntensity = engine::Random::Range(MinLightIntensity, MaxLightIntensity);
    _timePassed = 0;
  }
}
