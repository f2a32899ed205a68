/*
 * Computes each rotation afresh from the time within the turn instead of adding small turns, so
 * rounding does not build up in the orientation. ManualFixedUpdate advances and wraps that time,
 * RotationAt makes the rotation, and the body or else the transform receives it. ManualStart
 * resets the clock and fetches the body.
 */
#include "course/RotateObject.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace {

engine::Vector3 WorldAxis(RotateObject::Axis a) {
  switch (a) {
    case RotateObject::Axis::X:
      return engine::kRight;
    case RotateObject::Axis::Z:
      return engine::kForward;
    case RotateObject::Axis::Y:
      // Leaving the switch lets Y share the return below with values outside the enum.
      break;
  }
  return engine::kUp;
}

}  // namespace

void RotateObject::ManualStart() {
  time = 0;
  rigidbody = GetComponent<engine::Rigidbody>();
}

engine::Quaternion RotateObject::RotationAt(float t) const {
  float u = turnTime > 0 ? engine::math::Clamp01(t / turnTime) : 1.0f;
  if (interpolation == InterpolationType::Exponential) u = 1 - std::exp2(-10 * u);
  // A quarter into a linear turn from 30 degrees, the angle is 120, or -60 counter-clockwise.
  const float angle = counterClockwise ? initialAngle - u * 360 : initialAngle + u * 360;
  return engine::AngleAxis(angle, WorldAxis(axis));
}

void RotateObject::ManualFixedUpdate(float deltaTime) {
  const bool instant = !(turnTime > 0);
  if (instant) {
    if (!warnedTurnTime) {
      warnedTurnTime = true;
      engine::Log::Warning("RotateObject \"{}\": turn time {} s; the turn is an instant move", name(), turnTime);
    }
    time = 0;
  } else {
    time += deltaTime;
    if (time > turnTime) time -= turnTime;
  }
  const engine::Quaternion q = RotationAt(time);
  engine::Rigidbody* rb = rigidbody.Get();
  // An instant turn is set directly, so a kinematic body does not sweep through it.
  if (rb && rb->isKinematic() && !instant) rb->MoveRotation(q);
  else if (rb) rb->SetRotation(q);
  else transform()->SetRotation(q);
}
