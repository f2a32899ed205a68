#include "player/PidController.h"
#include "player/PidControllerQ.h"

#include <gtest/gtest.h>

#include "support/Expect.h"

namespace {

using engine::Quaternion;
using engine::Vector3;


TEST(PidController, StepsFollowTheGainsAndTheTrapezoidalIntegral) {
  PidSettings s{2, 0.5f, 0.1f};
  PidController1 pid(s);
  // First step: the derivative sees the whole error as one jump; the integral is still empty.
  EXPECT_FLOAT_EQ(pid.Update(0, 1, 0.02f), 2 * 1 + 0.5f * 0 + (1 - 0) * 0.1f / 0.02f);
  EXPECT_FLOAT_EQ(pid.errorSum, (1 + 0) * 0.5f * 0.02f);
  // Second step, error 3: integral from before this step, derivative of the change.
  float sumBefore = pid.errorSum;
  EXPECT_FLOAT_EQ(pid.Update(0, 3, 0.02f), 2 * 3 + 0.5f * sumBefore + (3 - 1) * 0.1f / 0.02f);
  // A zero step: no derivative, the integral stays, the error is still remembered.
  float sum = pid.errorSum;
  EXPECT_FLOAT_EQ(pid.Update(3, 3, 0), 0.5f * sum);
  EXPECT_FLOAT_EQ(pid.errorSum, sum);
  EXPECT_FLOAT_EQ(pid.prevError, 0);
  pid.ResetError();
  EXPECT_FLOAT_EQ(pid.errorSum, 0);
}

TEST(PidController, GainsAreReadAtEveryUpdate) {
  PidSettings s{1, 0, 0};
  PidController3 pid(s);
  engine::testing::ExpectNear(pid.Update(Vector3(0.0f), Vector3(1, 2, 3), 0.02f), {1, 2, 3});
  s.kp = 2;
  engine::testing::ExpectNear(pid.Update(Vector3(0.0f), Vector3(1, 2, 3), 0.02f), {2, 4, 6});
}

TEST(PidControllerQ, LogarithmCasesPinTheShortAndTheLongWay) {
  auto yaw = [](float degrees) { return engine::AngleAxis(degrees, engine::kUp); };
  // 270 degrees about +y has w < 0; so does 10 degrees given with the sign flipped.
  struct Case {
    const char* name;
    Quaternion target;
    Vector3 shortWay, longWay;
  } cases[] = {
      {"270 about +y", yaw(270), {0, -45, 0}, {0, 135, 0}},
      {"10 about +y, negated", -yaw(10), {0, 5, 0}, {0, -175, 0}},
      {"10 about +y", yaw(10), {0, 5, 0}, {0, 5, 0}},
      {"identity, negated", Quaternion(-1, 0, 0, 0), {0, 0, 0}, {0, 0, 0}},
      {"zero quaternion", Quaternion(0, 0, 0, 0), {0, 0, 0}, {0, 0, 0}},
  };
  PidSettings s{1, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PidControllerQ q(s);
    PidControllerQBuggy b(s);
    engine::testing::ExpectNear(q.Update(engine::Identity(), c.target, 0.02f), c.shortWay);
    engine::testing::ExpectNear(b.Update(engine::Identity(), c.target, 0.02f), c.longWay);
  }
}

TEST(PidControllerQ, ErrorIsTheWorldRotationFromNowToTarget) {
  PidSettings s{1, 0, 0};
  PidControllerQ q(s);
  // now = 90 about y; target = 90 about y then 40 about world x: the error is 40 about world x.
  Quaternion now = engine::AngleAxis(90, engine::kUp);
  Quaternion target = engine::AngleAxis(40, engine::kRight) * now;
  engine::testing::ExpectNear(q.Update(now, target, 0.02f), {20, 0, 0});
}

TEST(PidControllerQ, DerivativeAndIntegralWorkOnTheLogarithm) {
  PidSettings s{0, 1, 0.02f};
  PidControllerQ q(s);
  Quaternion target = engine::AngleAxis(20, engine::kUp);
  // First step: no integral yet; derivative (e - 0) * kd / dt = e: 20 degrees gives 10.
  engine::testing::ExpectNear(q.Update(engine::Identity(), target, 0.02f), {0, 10, 0});
  // Second step, same error: derivative zero; the integral from the first step, (e + 0) * 0.5 * dt.
  engine::testing::ExpectNear(q.Update(engine::Identity(), target, 0.02f), {0, 0.1f, 0}, 1e-4f);
}

TEST(LogQuaternion, AngleAxisAndText) {
  LogQuaternion l(engine::AngleAxis(90, engine::kForward));
  float angle;
  Vector3 axis;
  l.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 45, 1e-3f);
  engine::testing::ExpectNear(axis, engine::kForward);
  LogQuaternion zero;
  zero.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(axis, Vector3(0.0f));
  EXPECT_EQ(LogQuaternion::FromInner({0.5f, -1, 0.1f}).ToString(), "(0.5, -1, 0.1)");
  EXPECT_NEAR(engine::Angle(LogQuaternion(engine::AngleAxis(60, engine::kUp)).ToQuaternion(),
                            engine::AngleAxis(30, engine::kUp)),
              0, 1e-2f);
}

}  // namespace
