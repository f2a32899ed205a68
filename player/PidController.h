#pragma once
// PID controllers for a number, a 2D and a 3D vector (applied per component):
//   out = kp * e + ki * errorSum(before this step) + kd * (e - prevError) / dt
// with e = target - now and a trapezoidal integral. A step with dt <= 0 has no derivative term and
// leaves the integral as it is.

#include "engine/core/Math.h"
#include "player/PidSettings.h"

template <class T>
class VectorPidController {
 public:
  explicit VectorPidController(const PidSettings& settings) : s(&settings) {}

  T Update(const T& now, const T& target, float deltaTime) {
    T e = target - now;
    T output = s->kp * e + s->ki * errorSum;
    if (deltaTime > 0) {
      errorSum += (e + prevError) * 0.5f * deltaTime;
      output += (e - prevError) * s->kd / deltaTime;
    }
    prevError = e;
    return output;
  }

  void ResetError() {
    prevError = T(0);
    errorSum = T(0);
  }

  const PidSettings* s;
  T prevError = T(0);
  T errorSum = T(0);
};

using PidController1 = VectorPidController<float>;
using PidController2 = VectorPidController<engine::Vector2>;
using PidController3 = VectorPidController<engine::Vector3>;
