/*
 * Pins down the conventions of the math library: which way a positive angle turns, in which order
 * rotations combine, what range angles come back in, and what happens to degenerate input.
 * Expected values are mostly the unit axes, so a wrong sign or order lands on a visibly different
 * axis.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include "support/Expect.h"

namespace engine {
namespace {


TEST(Math, PositiveYawTurnsForwardToTheRight) { engine::testing::ExpectNear(Euler(0, 90, 0) * kForward, kRight); }

TEST(Math, ProductAppliesTheRightFactorFirst) {
  Quaternion yaw = Euler(0, 90, 0), pitch = Euler(90, 0, 0);
  // pitch first takes forward down (-y), yaw then leaves it there; the other order gives right.
  engine::testing::ExpectNear((yaw * pitch) * kForward, Vector3(0, -1, 0));
  engine::testing::ExpectNear((pitch * yaw) * kForward, kRight);
}

TEST(Math, EulerOrderIsZThenXThenY) {
  Quaternion q = Euler(30, 40, 50);
  Quaternion expected = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
  // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
  EXPECT_NEAR(std::fabs(Dot(q, expected)), 1.0f, 1e-6f);
}

TEST(Math, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in, out;
  } cases[] = {{{30, 40, 50}, {30, 40, 50}},
               {{-10, -20, -30}, {350, 340, 330}},
               {{0, 0, 0}, {0, 0, 0}},
               {{90, 10, 0}, {90, 10, 0}}};
  // Angles come back in 0 to 360, so -10 returns as 350. The last case has a pitch of 90, where
  // yaw and roll turn about the same line, and the roll must come back as 0.
  for (const auto& c : cases) engine::testing::ExpectNear(EulerAngles(Euler(c.in)), c.out, 2e-2f);
}

TEST(Math, NormalisingTinyVectorsGivesZero) {
  EXPECT_EQ(Normalize(Vector3(1e-6f, 0, 0)), Vector3(0.0f));
  // The cut-off itself still counts as zero; 2e-5 is the first length here that normalises.
  EXPECT_EQ(Normalize(Vector3(1e-5f, 0, 0)), Vector3(0.0f));
  engine::testing::ExpectNear(Normalize(Vector3(2e-5f, 0, 0)), kRight);
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  Vector3 dir = Normalize(Vector3(1, 0.5f, 1));
  Quaternion q = LookRotation(dir, kUp);
  engine::testing::ExpectNear(q * kForward, dir);
  EXPECT_GT(Dot(q * kUp, kUp), 0.8f);
  EXPECT_EQ(LookRotation(Vector3(0.0f)), Identity());
  engine::testing::ExpectNear(LookRotation(kUp, kUp) * kForward, kUp);  // degenerate up still faces forward
}

TEST(Math, SlerpAndAngles) {
  Quaternion a = Identity(), b = Euler(0, 90, 0);
  EXPECT_NEAR(Angle(a, Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_NEAR(Angle(kForward, kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  // The difference goes the short way through 360: +20, not -340.
  EXPECT_NEAR(math::DeltaAngle(350, 10), 20.0f, 1e-4f);
  float deg;
  Vector3 axis;
  // The axis is passed in with length 2 and must come back with length 1.
  ToAngleAxis(AngleAxis(70, Vector3(0, 2, 0)), deg, axis);
  EXPECT_NEAR(deg, 70, 1e-3f);
  engine::testing::ExpectNear(axis, kUp);
}

// The shatterer pushes each piece halfway between "away from the hit" and the crash's velocity.
TEST(Math, VectorSlerpTurnsTheDirectionAndBlendsTheLength) {
  engine::testing::ExpectNear(Slerp(kRight * 2.0f, kForward * 4.0f, 0.5f),
                              Normalize(kRight + kForward) * 3.0f);
  engine::testing::ExpectNear(Slerp(kRight, kForward, 0), kRight);
  engine::testing::ExpectNear(Slerp(kRight, kForward, 3), kForward);  // t is clamped
  engine::testing::ExpectNear(Slerp(kUp * 2.0f, kUp * 4.0f, 0.5f), kUp * 3.0f);
  // A zero vector has no direction, so the result takes the other's direction and only the length
  // is blended: halfway from 0 to 4 is 2.
  engine::testing::ExpectNear(Slerp(Vector3(0.0f), kUp * 4.0f, 0.5f), kUp * 2.0f);
  // Opposite directions still give a vector of the mean length, square to both.
  Vector3 half = Slerp(kRight, -kRight, 0.5f);
  EXPECT_NEAR(Magnitude(half), 1.0f, 1e-4f);
  EXPECT_NEAR(Dot(half, kRight), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
