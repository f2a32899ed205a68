#pragma once
// PID controllers for rotations. The error is the world-frame rotation target * inverse(now), taken
// through a logarithm; the result is a rotation vector in degrees (angle times unit axis), ready to
// scale into a torque. PidControllerQ uses the short-way logarithm, PidControllerQBuggy the one
// that keeps the quaternion's sign (see LogQuaternion.h).

#include "player/LogQuaternion.h"
#include "player/PidSettings.h"

template <class Log>
class RotationPidController {
 public:
  explicit RotationPidController(const PidSettings& settings) : s(&settings) {}

  engine::Vector3 Update(const engine::Quaternion& now, const engine::Quaternion& target, float deltaTime) {
    // The conjugate is the inverse of a unit rotation; it also keeps a zero quaternion zero, which
    // the logarithm then reads as no rotation.
    Log e(target * glm::conjugate(now));
    Log out = s->kp * e + s->ki * errorSum;
    errorSum += (e + prevError) * 0.5f * deltaTime;
    if (deltaTime > 0) out += s->kd * (e - prevError) / deltaTime;
    prevError = e;
    float angle;
    engine::Vector3 axis;
    out.ToAngleAxis(angle, axis);
    return angle * axis;
  }

  void ResetError() {
    prevError = Log();
    errorSum = Log();
  }

  const PidSettings* s;
  Log prevError;
  Log errorSum;
};

using PidControllerQ = RotationPidController<LogQuaternion>;
using PidControllerQBuggy = RotationPidController<LogQuaternionBuggy>;
