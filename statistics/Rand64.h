#pragma once
// A 64-bit xorshift generator, so that every draw of the toolkit is reproducible from a seed.

#include <cstdint>

namespace Dovra::Statistics {

class Rand64 {
 public:
  // Seeded from the local clock.
  Rand64();
  // Seeded with the bit pattern of seed; 0 (which xorshift could never leave) seeds from the clock.
  explicit Rand64(std::int64_t seed);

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
