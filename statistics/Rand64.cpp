/*
 * Each draw advances a single 64-bit state with Step and derives its result from the new value, so
 * the same seed and the same order of calls repeat the same results. Both constructors go through
 * SeedState, which keeps the state away from 0.
 */
#include "statistics/Rand64.h"

#include "engine/core/Log.h"
#include "statistics/NumberText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace Dovra::Statistics {
namespace {

// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr std::uint64_t kTicksAtUnixEpoch = 621355968000000000ULL;
constexpr std::uint64_t kTicksPerSecond = 10000000ULL;

}  // namespace

std::uint64_t Rand64::ClockTicks() {
  const auto now = std::chrono::system_clock::now();
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Seconds east of UTC turned into ticks: one hour ahead adds 3600 * 10000000 = 36000000000.
  const std::int64_t offset = static_cast<std::int64_t>(local.tm_gmtoff) * static_cast<std::int64_t>(kTicksPerSecond);
  return kTicksAtUnixEpoch + static_cast<std::uint64_t>(since / 100 + offset);
}

std::uint64_t Rand64::SeedState(std::uint64_t seed) {
  constexpr std::uint64_t kIncrement = 0x9E3779B97F4A7C15ULL;
  // Unsigned arithmetic wraps modulo 2^64, so any seed is valid here.
  std::uint64_t z = seed + kIncrement;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return z != 0 ? z : kIncrement;
}

Rand64::Rand64() : x(SeedState(ClockTicks())) {}

Rand64::Rand64(std::int64_t seed)
    : x(SeedState(seed != 0 ? static_cast<std::uint64_t>(seed) : ClockTicks())) {}

void Rand64::Step() {
  x ^= x >> 21;
  x ^= x << 35;
  x ^= x >> 4;
}

double Rand64::NextDouble() {
  Step();
  // The state is never 0, so x - 1 cannot wrap; state 1 gives exactly 0.
  const double r = static_cast<double>(x - 1) * 0x1p-64;
  return r < 1.0 ? r : 0x1.fffffffffffffp-1;
}

std::uint64_t Rand64::Range(std::uint64_t min, std::uint64_t maxExclusive) {
  // Stepping before the range check makes an empty range use up a draw as well, so later draws do
  // not depend on the bounds.
  Step();
  if (maxExclusive <= min) return min;
  return x % (maxExclusive - min) + min;
}

void Rand64::Test() {
  constexpr int kCount = 100000;
  Rand64 random;
  std::vector<int> buckets(kCount, 0);
  double sum = 0.0;
  for (int i = 0; i < kCount; ++i) {
    const double r = random.NextDouble();
    sum += r;
    ++buckets[std::min(static_cast<int>(r * kCount), kCount - 1)];
  }
  int filled = 0;
  // For uniform draws about 63200 buckets should be filled, as each stays empty with a chance of
  // about 1 / e.
  for (int b : buckets) filled += b > 0 ? 1 : 0;
  engine::Log::Info("Average: " + FormatNumber(sum / kCount) + " filled=" + std::to_string(filled));
}

}  // namespace Dovra::Statistics
