// The jetpack's control schemes chosen by ControlVersion and its second input mode. Scheme 3
// lives with the rest of the control (ManControlJetpack.cpp); schemes 5 to 10 share one body
// here and differ only in the few things RotationScheme names.
#include "input/PointerState.h"
#include "player/JetpackMath.h"
#include "player/ManControlJetpack.h"

#include <algorithm>

using engine::ForceMode;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Turns the gathered drag and jet powers into forces on the chest, by the scheme the version
// picks. ManControlJetpack::ManualFixedUpdate calls RunScheme in each physics step until the run
// fails. Versions up to 4 go to Control3; the others pass through thin wrappers to
// ControlRotation, which pushes at the jets, smooths the pitch and roll targets and applies a
// torque. Versions above 10 run scheme 10. Input8 is the input side of version 8: ManualUpdate
// calls it in place of ReadDragInput, and it leaves jetL, jetR, pointerDeltaSum and
// initialPointerDownPos for the next physics step.
void ManControlJetpack::RunScheme(int v, float deltaTime) {
  // The default pitch: the standing pitch, or ("adjusted") 30 degrees more in the air.
  const float adjusted = IsGrounding ? standupPitchAngle : standupPitchAngle + 30;
  if (v <= 3) Control3(deltaTime, standupPitchAngle, 2.5f);
  else if (v == 4) Control3(deltaTime, adjusted, 2.5f);
  else if (v == 5) Control5(deltaTime, standupPitchAngle, 2.5f, 2.5f);
  else if (v == 6) Control5(deltaTime, adjusted, 2.5f, 2.5f);
  else if (v == 7) Control7(deltaTime, adjusted, 2.5f, 2.5f);
  else if (v == 8) Control8(deltaTime, adjusted, 1.5f, 1.5f);
  else if (v == 9) Control9(deltaTime, adjusted, 1.5f, 1.5f);
  else Control10(deltaTime, adjusted, 1.5f, 1.5f);
}

void ManControlJetpack::Control5(float dt, float pitch, float rollSensitivity, float pitchSensitivity) {
  ControlRotation({true, 16, false, false}, dt, pitch, rollSensitivity, pitchSensitivity);
}
void ManControlJetpack::Control7(float dt, float pitch, float rollSensitivity, float pitchSensitivity) {
  ControlRotation({false, 16, false, false}, dt, pitch, rollSensitivity, pitchSensitivity);
}
void ManControlJetpack::Control8(float dt, float pitch, float rollSensitivity, float pitchSensitivity) {
  ControlRotation({false, 24, true, false}, dt, pitch, rollSensitivity, pitchSensitivity);
}
void ManControlJetpack::Control9(float dt, float pitch, float rollSensitivity, float pitchSensitivity) {
  ControlRotation({false, 24, false, false}, dt, pitch, rollSensitivity, pitchSensitivity);
}
void ManControlJetpack::Control10(float dt, float pitch, float rollSensitivity, float pitchSensitivity) {
  ControlRotation({false, 24, false, true}, dt, pitch, rollSensitivity, pitchSensitivity);
}

// The smoothed pitch and roll are members, so each step carries on from the last one; Control3
// works on the same two.
void ManControlJetpack::ControlRotation(const RotationScheme& scheme, float deltaTime, float defaultPitchAngle,
                                        float rollAngleSensitivity, float pitchAngleSensitivity) {
  ManPart* chest = man->Parts().Chest();
  const Vector3 up = jetpack ? jetpack->Up() : chest->rotation() * engine::kUp;
  PushChestAtJets(jetpack::JetThrust(jetL, jetPower, up, scheme.halveDownwardThrust),
                  jetpack::JetThrust(jetR, jetPower, up, scheme.halveDownwardThrust), ForceMode::Force);

  const Vector3 hint = level ? level->PlayerForwardHint() : engine::kForward;
  const float heading = jetpack::HeadingOf(hint);
  // With a 0.02 s step, a smoothing of 16 gives k = 0.32 and 24 gives 0.48. The clamp holds k at 1
  // when a step is long.
  const float k = engine::math::Clamp(scheme.smoothing * deltaTime, 0.0f, 1.0f);
  const float pitchTarget = pointerDeltaSum.y * 90 * pitchAngleSensitivity + defaultPitchAngle;
  // With rollFromPress the place of the press counts as well as the drag: a press 0.2 to the
  // positive side, not yet moved, asks for 0.2 * -90 * 1.5 = -27 degrees of roll. Otherwise a
  // press alone asks for none.
  const float x = scheme.rollFromPress ? initialPointerDownPos.x + pointerDeltaSum.x : pointerDeltaSum.x;
  const float rollTarget = x * -90 * rollAngleSensitivity;
  smoothedTargetPitchAngle = jetpack::StepAngle(smoothedTargetPitchAngle, pitchTarget, k);
  smoothedTargetRollAngle = jetpack::StepAngle(smoothedTargetRollAngle, rollTarget, k);

  const Quaternion attitude = jetpack::Attitude(heading, smoothedTargetPitchAngle, smoothedTargetRollAngle);
  const Quaternion toNatural = engine::Inverse(chestLocalToNatural);
  const Quaternion target = jetpack::NormalizedOrIdentity(attitude * toNatural);
  const Quaternion now = chest->rotation();
  // Only the chosen controller is updated; the other one keeps its state.
  lastControlTorque = scheme.buggyController ? pidControllerQ->Update(now * toNatural, target, deltaTime)
                                             : pidControllerQ7->Update(now, target, deltaTime);
  chest->AddTorque(lastControlTorque, ForceMode::Acceleration);
}

void ManControlJetpack::Input8(float, Dovra::PointerState& pointerState) {
  int32_t n = 0;
  Vector2 sum(0.0f);
  for (const Dovra::IPointer* p : pointerState.GetPointers()) {
    if (!p->Down()) continue;
    ++n;
    sum += p->NormalizedScreenPosition() - HALF_VEC2;
  }
  // The mean offset of the fingers that are down, measured from HALF_VEC2. With none down the
  // divisor is 1, so the mean is zero and not a division by zero.
  const Vector2 a = sum / static_cast<float>(std::max(n, 1));
  Vector2 motion = prevPointerDown ? a - prevPointerPos : Vector2(0.0f);
  // A finger added or lifted moves the mean at a jump: that is a new press, not a drag.
  if (n != prevPointerDownCount) {
    initialPointerDownPos = a;
    motion = Vector2(0.0f);
  }
  if (n > 0) {
    pointerDeltaSum += motion;
    // For a single finger this is its present offset: pressed at 0.2 and dragged by 0.05, x is
    // 0.25.
    const float x = pointerDeltaSum.x + initialPointerDownPos.x;
    jetL = jetpack::JetPowerL(x);
    jetR = jetpack::JetPowerR(x);
    ControlStarted = true;
  } else {
    jetL = jetR = 0;
    pointerDeltaSum = Vector2(0.0f);
  }
  // Kept for the next call, which needs the count to notice a finger added or lifted and the mean
  // to measure the motion.
  prevPointerDownCount = n;
  prevPointerDown = n > 0;
  prevPointerPos = a;
}
