#include "statistics/Rand64.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace Dovra::Statistics {
namespace {

// Inverses of the two halves of one xorshift step, to reach a chosen state.
std::uint64_t UndoXorRight(std::uint64_t y, int shift) {
  std::uint64_t x = y;
  for (int i = 0; i <= 64 / shift; ++i) x = y ^ (x >> shift);
  return x;
}
std::uint64_t UndoXorLeft(std::uint64_t y, int shift) {
  std::uint64_t x = y;
  for (int i = 0; i <= 64 / shift; ++i) x = y ^ (x << shift);
  return x;
}
// The inverse of multiplying by an odd number modulo 2^64 (Newton's iteration, 3 -> 96 correct bits).
std::uint64_t InverseOf(std::uint64_t m) {
  std::uint64_t inverse = m;
  for (int i = 0; i < 5; ++i) inverse *= 2 - m * inverse;
  return inverse;
}
// The seed that starts the generator at state (the inverse of Rand64::SeedState).
std::int64_t SeedFor(std::uint64_t state) {
  std::uint64_t z = UndoXorRight(state, 31) * InverseOf(0x94D049BB133111EBULL);
  z = UndoXorRight(z, 27) * InverseOf(0xBF58476D1CE4E5B9ULL);
  return std::bit_cast<std::int64_t>(UndoXorRight(z, 30) - 0x9E3779B97F4A7C15ULL);
}
// The seed whose first step lands on state.
std::int64_t SeedBefore(std::uint64_t state) {
  return SeedFor(UndoXorRight(UndoXorLeft(UndoXorRight(state, 4), 35), 21));
}

TEST(Rand64, StepIsTheRight21Left35Right4Triple) {
  struct Case {
    std::uint64_t start;
    std::uint64_t state;
  };
  // 1 -> 1 ^ 1 << 35 = 0x800000001 -> ^ (>> 4) = 0x880000001.
  for (const Case& c : {Case{1, 0x880000001ULL}, Case{1ULL << 63, 0x8800044000000000ULL}}) {
    Rand64 r(SeedFor(c.start));
    ASSERT_EQ(r.State(), c.start);
    r.Step();
    EXPECT_EQ(r.State(), c.state) << c.start;
  }
  Rand64 r(SeedFor(1));
  EXPECT_EQ(r.NextDouble(), static_cast<double>(0x880000000ULL) * 0x1p-64);
  EXPECT_EQ(SeedBefore(0x880000001ULL), SeedFor(1));
}

// Seeds pass through one splitmix64 step. Unscrambled, xorshift spread small seeds only slowly:
// seeds 1 .. 1000 gave first draws of about seed * 2e-9, and seeds 1, 2, 3 first normal draws of
// 0.0012, 0.0024, 0.0036.
TEST(Rand64, NeighbouringSeedsStartFarApart) {
  EXPECT_EQ(Rand64::SeedState(0), 0xE220A8397B1DCDAFULL) << "the first splitmix64 output from 0";
  for (std::int64_t seed : {1LL, 2LL, -1LL, 1LL << 40}) {
    EXPECT_EQ(Rand64(seed).State(), Rand64::SeedState(static_cast<std::uint64_t>(seed)));
  }
  EXPECT_NE(Rand64::SeedState(SeedFor(0)), 0u) << "xorshift would never leave state 0";

  // The first draws of seeds 1 .. 1000 are spread like any 1000 uniform draws.
  std::vector<int> deciles(10, 0);
  double sum = 0.0;
  for (std::int64_t seed = 1; seed <= 1000; ++seed) {
    const double first = Rand64(seed).NextDouble();
    sum += first;
    ++deciles[static_cast<int>(first * 10.0)];
  }
  EXPECT_NEAR(sum / 1000.0, 0.5, 0.03);
  for (int d : deciles) EXPECT_NEAR(d, 100, 40);
}

TEST(Rand64, SameSeedRepeatsItsSequence) {
  Rand64 a(-123456789);
  Rand64 b(-123456789);
  Rand64 other(-123456788);
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.NextDouble();
    EXPECT_EQ(x, b.NextDouble());
    if (x != other.NextDouble()) ++differences;
  }
  EXPECT_EQ(a.Range(5, 1000), b.Range(5, 1000));
  EXPECT_GT(differences, 990);
}

TEST(Rand64, SeedZeroSeedsFromTheClockLikeTheDefault) {
  const std::uint64_t before = Rand64::ClockTicks();
  const Rand64 zero(0);
  const Rand64 clock;
  const std::uint64_t after = Rand64::ClockTicks();
  ASSERT_LT(after - before, 100000000u);
  for (const Rand64* r : {&zero, &clock}) {
    bool fromTheClock = false;
    for (std::uint64_t t = before; t <= after && !fromTheClock; ++t) fromTheClock = r->State() == Rand64::SeedState(t);
    EXPECT_TRUE(fromTheClock);
  }
  EXPECT_GT(before, 638396640000000000ULL) << "ticks since the year 1 pass 2024-01-01";
}

TEST(Rand64, NextDoubleStaysBelowOneEvenForTheHighestStates) {
  // These states make (x - 1) round up to 2^64 when converted to double.
  for (std::uint64_t state : {~0ULL, ~0ULL - 1000, ~0ULL - 1023}) {
    Rand64 r(SeedBefore(state));
    const double value = r.NextDouble();
    EXPECT_EQ(r.State(), state);
    EXPECT_LT(value, 1.0);
    EXPECT_EQ(value, 0x1.fffffffffffffp-1);
  }
  Rand64 r(SeedBefore(1));
  EXPECT_EQ(r.NextDouble(), 0.0) << "the lowest state maps to exactly 0";

  Rand64 random(99);
  double sum = 0.0;
  for (int i = 0; i < 100000; ++i) {
    const double v = random.NextDouble();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    sum += v;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST(Rand64, RangeCoversExactlyTheHalfOpenInterval) {
  Rand64 random(4242);
  std::vector<int> hits(10, 0);
  for (int i = 0; i < 10000; ++i) {
    const std::uint64_t v = random.Range(10, 20);
    ASSERT_GE(v, 10u);
    ASSERT_LT(v, 20u);
    ++hits[v - 10];
  }
  for (int h : hits) EXPECT_GT(h, 850);
  // An empty range answers its lower end and still consumes one step.
  Rand64 a(7);
  Rand64 b(7);
  EXPECT_EQ(a.Range(5, 5), 5u);
  EXPECT_EQ(a.Range(9, 3), 9u);
  b.Step();
  b.Step();
  EXPECT_EQ(a.State(), b.State());
}

TEST(Rand64, SelfTestReportsAnEvenSpread) {
  engine::LogCapture log;
  Rand64::Test();
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message.rfind("Average: 0.", 0), 0u);
  // 100000 draws into 100000 buckets fill about 1 - 1/e of them.
  const auto filled = std::stoi(log.Entries()[0].message.substr(log.Entries()[0].message.find("filled=") + 7));
  EXPECT_NEAR(filled, 63212, 1000);
}

}  // namespace
}  // namespace Dovra::Statistics
