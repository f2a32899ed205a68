#pragma once
// The engine's shared uniform generator (xorshift128). Seeded from the clock at start unless the
// host seeds it (`--seed`), so a seeded run draws the same numbers every time.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Random {
 public:
  struct State {
    uint32_t s0, s1, s2, s3;
  };

  static void InitState(uint32_t seed);
  static State GetState() { return state_; }
  static void SetState(const State& s) { state_ = s; }

  // Uniform in [0, 1], both ends included.
  static float Value();
  // Uniform in [min, max], both ends included (min and max may be swapped).
  static float Range(float min, float max);
  // Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int maxExclusive);
  // Uniform point inside (or on) the unit circle.
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Quaternion Rotation();

  static uint32_t NextUInt();

 private:
  static State state_;
};

}  // namespace engine
