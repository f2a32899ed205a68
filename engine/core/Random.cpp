/*
 * Draws floats, integers, points and rotations from one shared four-word state. Each draw goes
 * through NextUInt, which advances that state, so inserting a draw changes all results after it.
 * The circle and sphere methods retry until a point fits and so use a varying number of draws.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

Random::State Random::state_ = [] {
  Random::State s{};
  auto t = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Setting the low bit keeps the state from being all zero, a state that xorshift never leaves.
  s.s0 = t | 1u;
  s.s1 = 1812433253u * (s.s0 ^ (s.s0 >> 30)) + 1;
  s.s2 = 1812433253u * (s.s1 ^ (s.s1 >> 30)) + 2;
  s.s3 = 1812433253u * (s.s2 ^ (s.s2 >> 30)) + 3;
  return s;
}();

void Random::InitState(uint32_t seed) {
  // The same initialisation as the Mersenne Twister's, so nearby seeds give unrelated states.
  state_.s0 = seed;
  state_.s1 = 1812433253u * (state_.s0 ^ (state_.s0 >> 30)) + 1;
  state_.s2 = 1812433253u * (state_.s1 ^ (state_.s1 >> 30)) + 2;
  state_.s3 = 1812433253u * (state_.s2 ^ (state_.s2 >> 30)) + 3;
  if ((state_.s0 | state_.s1 | state_.s2 | state_.s3) == 0) state_.s3 = 1;
}

uint32_t Random::NextUInt() {
  uint32_t t = state_.s0 ^ (state_.s0 << 11);
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
  return state_.s3;
}

// Uses the low 23 bits, which a float holds exactly; the largest value divides to exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The 64-bit subtraction keeps wide ranges from overflowing. For [-2, 3) the span is 5, and a
  // draw of 7 gives -2 + 2 = 0.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (SqrMagnitude(p) <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    float m = Magnitude(p);
    // Points near the centre are redrawn, as dividing by a tiny length would magnify rounding.
    if (m > 1e-3f) return p / m;
  }
}

Quaternion Random::Rotation() {
  // Uniform over rotations (Shoemake).
  float u1 = Value(), u2 = Value() * 2 * math::kPi, u3 = Value() * 2 * math::kPi;
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return NormalizeQ(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
