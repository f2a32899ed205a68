#pragma once
// The small formulas of the jetpack control, kept apart so that their edge cases can be checked
// without a body.

#include "engine/core/Math.h"

#include <cmath>
#include <limits>

namespace jetpack {

// Jet powers for a drag of `pointerDeltaSum.x` normalised units while a finger is down: dragging
// right strengthens the left jet. A power <= 0 means that jet is off.
inline float JetPowerL(float dragX) { return 1 + 2.2f * dragX; }
inline float JetPowerR(float dragX) { return 1 - 2.2f * dragX; }

// Thrust multiplier `initialJetCount` seconds after the jets came on: up to 2 at ignition, easing
// (quintic in-out) down to 1 at 0.2 s and staying 1 after.
inline float IgnitionBoost(float initialJetCount) {
  if (!(initialJetCount < 0.2f)) return 1;
  const float t = (0.2f - initialJetCount) / 0.2f;
  if (t < 0.5f) return 1 + 16 * t * t * t * t * t;
  const float u = 2 - 2 * t;
  return 1 + (1 - u * u * u * u * u / 2);
}

// Moves the angle `current` a fraction k of the shorter way towards `target` (degrees).
inline float StepAngle(float current, float target, float k) {
  float d = target - current;
  d -= std::floor(d / 360) * 360;
  d = engine::math::Clamp(d, 0.0f, 360.0f);
  if (d > 180) d -= 360;
  return current + k * d;
}

// One jet's push at power `jet` (nothing when it is off) along the jetpack's `up`. Scheme 10
// softens a push towards the ground: upside down, the jets drive the man down half as hard, and
// the sideways part stays as it is.
inline engine::Vector3 JetThrust(float jet, float jetPower, const engine::Vector3& up, bool halveDownward) {
  if (!(jet > 0)) return engine::Vector3(0.0f);
  engine::Vector3 f = (0.5f * jet + 0.5f) * jetPower * up;
  if (halveDownward && f.y < 0) f.y *= 0.5f;
  return f;
}

// The course's heading in degrees about world up: 0 along +z, 90 along +x.
inline float HeadingOf(const engine::Vector3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// The attitude of the rotation schemes: roll about world forward first, then pitch about world
// right, then the heading about world up (degrees; positive pitch leans forward, negative roll
// leans right).
inline engine::Quaternion Attitude(float heading, float pitch, float roll) {
  return engine::AngleAxis(heading, engine::kUp) * engine::AngleAxis(pitch, engine::kRight) *
         engine::AngleAxis(roll, engine::kForward);
}

// Divides by the length; a quaternion too short to have a direction is the identity.
inline engine::Quaternion NormalizedOrIdentity(const engine::Quaternion& q) {
  const float length = glm::length(q);
  if (!(length >= std::numeric_limits<float>::epsilon())) return engine::Quaternion(1, 0, 0, 0);
  return q / length;
}

}  // namespace jetpack
