/*
 * Checks the frame clock and the random generator. Both keep static state, so the time tests reset
 * the clock before and after themselves, and the random test seeds the generator before drawing.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Time, FrameStepIsCappedAndScaledButUnscaledIsNot) {
  Time::Reset();
  Time::SetTimeScale(0.5f);
  Time::BeginFrame(1.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
  // The cap comes before the scale: 1 s is cut to 1/3 s, then halved to about 0.167 s.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), (1.0f / 3.0f) * 0.5f);
  Time::BeginFixedStep();
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
  Time::EndFixedStep();
  EXPECT_EQ(Time::FrameCount(), 1);
  Time::Reset();
}

TEST(Time, FixedFrameTimeIgnoresTheMeasuredTime) {
  Time::Reset();
  Time::SetFixedFrameTime(1.0f / 60.0f);
  Time::BeginFrame(0.5f);
  Time::BeginFrame(0.001f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
  EXPECT_NEAR(Time::TimeSinceStart(), 2.0 / 60.0, 1e-7);
  Time::Reset();
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
  Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::Value());
  Random::InitState(42);
  // Exact equality is meant: the same seed must repeat the same bits.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Value(), first[i]);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Range(-2.0f, 3.0f);
    EXPECT_GE(v, -2.0f);
    EXPECT_LE(v, 3.0f);
    int n = Random::Range(3, 6);
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 6);
    Vector2 p = Random::InsideUnitCircle();
    EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
  }
  // The integer upper bound is exclusive, so 5 to 5 is an empty range; it gives the lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace engine
