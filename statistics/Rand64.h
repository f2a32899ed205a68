#pragma once
// A 64-bit xorshift generator, so that every draw of the toolkit is reproducible from a seed.

#include <cstdint>

namespace Dovra::Statistics {

class Rand64 {
 public:
  // Seeded from the local clock.
  Rand64();
  // Seeded from the bit pattern of seed; 0 seeds from the clock.
  //
  // Every seed, given or from the clock, is scrambled by one splitmix64 step (SeedState) before it
  // becomes the state. The raw pattern made a poor start: xorshift spreads a small state only slowly,
  // so seeds 1 .. 1000 gave a first NextDouble of about seed * 2e-9 and seeds 1, 2, 3 first normal
  // draws of 0.0012, 0.0024, 0.0036, and clock seeds a few ticks apart started almost alike. The
  // scramble is a fixed bijection, so a seed still repeats its sequence exactly; only the sequence
  // that belongs to each seed differs from the unscrambled generator's (nothing stored depends on it).
  explicit Rand64(std::int64_t seed);

  // The state a seed starts from: one splitmix64 step of it, never 0 (which xorshift could never
  // leave; the one seed that would map there starts from the splitmix64 increment instead).
  static std::uint64_t SeedState(std::uint64_t seed);

  // Advances the state: x ^= x >> 21; x ^= x << 35; x ^= x >> 4.
  void Step();
  // One step, then (x - 1) * 2^-64, in [0, 1). The few states just below 2^64 would round to exactly 1
  // when converted to double; they give the largest double below 1 instead.
  double NextDouble();
  // One step, then x mod (maxExclusive - min) + min. An empty range (maxExclusive <= min) gives min.
  std::uint64_t Range(std::uint64_t min, std::uint64_t maxExclusive);

  std::uint64_t State() const { return x; }

  // Logs "Average: <mean> filled=<buckets>" for 100000 clock-seeded draws spread over 100000 buckets.
  static void Test();

  // Local time in 100-nanosecond ticks since 0001-01-01, never 0.
  static std::uint64_t ClockTicks();

 private:
  std::uint64_t x;
};

}  // namespace Dovra::Statistics
