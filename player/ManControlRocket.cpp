/*
 * Flies a single rigid body in two beats: each frame the pointers become a held flag and a summed
 * drag, and each physics step turns those into thrust, torque and boost. The two beats share only
 * member state, so a step works with the input the latest frame left. ManualStart has to find a
 * body first; until then both beats return at once and the part list is empty. Gate hits come in
 * through the body part and load the boost timers, which drive the burner's size and run down in
 * the physics step.
 */
#include "player/ManControlRocket.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "input/PointerState.h"
#include "player/JetpackMath.h"
#include "player/Player.h"
#include "services/AbTests.h"

#include <algorithm>

using engine::ForceMode;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

Vector3 ManControlRocket::Position() const { return body ? body->position() : transform()->Position(); }

std::vector<ManPart*> ManControlRocket::EnumerateParts() {
  if (!started) return {};
  return {body.Get()};
}

void ManControlRocket::ManualStart(IMain* main_, ILevel* level_) {
  ManControl::ManualStart(main_, level_);
  pidControllerQ.emplace(pidSettingsControl);
  if (burner) burner->Stop();
  IsGrounding = false;
  if (!body) {
    engine::Log::Error("ManControlRocket \"{}\": no body; the control stays idle", name());
    return;
  }
  // Strips the root's starting rotation, so a body that starts aligned with the root gets the
  // identity and Control's target is then the plain attitude.
  const Quaternion w2nl = engine::Inverse(transform()->Rotation());
  bodyLocalToNatural = w2nl * body->rotation();
  body->ManualStart(this, nullptr, &pidSettingsStandup, Quaternion(1, 0, 0, 0), w2nl, true, std::nullopt, 0);
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->gameObject()->SetTag(Player::Tag);
  started = true;
}

// Held from 0 it gives 0.5, 0.75, 0.875; released from 1 it reaches 0.0156 on the sixth call and 0
// on the seventh. The snap needs a lifted finger, so it cannot hold back a growing flame.
float ManControlRocket::NextBurnerSize(float previous, bool down) {
  const float size = previous + ((down ? 1.0f : 0.0f) - previous) * 0.5f;
  return !down && size < kBurnerSnap ? 0.0f : size;
}

void ManControlRocket::ManualUpdate(float, Dovra::PointerState& pointerState) {
  if (!started) return;
  UpdateIsGrounding();
  if (LevelFailed()) {
    pointerDown = false;
    pointerDeltaSum = Vector2(0.0f);
  } else {
    ReadPointers(pointerState);
  }
  float size;
  // A fresh burst timer of 0.1 gives 0.1 * 30 + 2 = 5, shrinking to 2, where the size stays until
  // the boost ends.
  if (speedBoostCountdown > 0) size = speedBoostInitialCountdown > 0 ? speedBoostInitialCountdown * 30 + 2 : 2;
  else size = NextBurnerSize(prevBurnerSize, pointerDown);
  // prevBurnerSize must still hold the last frame's size here, because UpdateBurner plays or stops
  // the effect only when the size crosses zero.
  UpdateBurner(size);
  if (Tests().SoundVersion() >= 1) UpdateJetSound(pointerDown, jetSeName, jetStartSeName, jetSeChannel);
  prevBurnerSize = size;
}

void ManControlRocket::ReadPointers(Dovra::PointerState& pointerState) {
  const Dovra::IPointer* steer = nullptr;
  for (const Dovra::IPointer* p : pointerState.GetPointers())
    if (p->Down() && (!steer || p->Id() < steer->Id())) steer = p;
  pointerDown = steer != nullptr;
  // If the steering finger lifts while another is down, the sum carries on with the next lowest
  // id.
  if (steer) {
    pointerDeltaSum += steer->NormalizedScreenPositionDelta();
    ControlStarted = true;
  } else {
    pointerDeltaSum = Vector2(0.0f);
  }
}

void ManControlRocket::UpdateBurner(float size) {
  engine::ParticleSystem* b = burner.Get();
  if (!b) return;
  if (prevBurnerSize <= 0 && size > 0) b->Play();
  else if (prevBurnerSize > 0 && size <= 0) b->Stop();
  b->transform()->SetLocalScale(Vector3(size));
}

void ManControlRocket::ManualFixedUpdate(float deltaTime, Dovra::PointerState&) {
  if (!started) return;
  ApplyDrag(deltaTime, 0.9f, 20);
  if (!LevelFailed()) {
    Control(deltaTime, IsGrounding ? standupPitchAngle : controlPitchAngle);
    SpeedBoost(deltaTime);
  }
  // Neither standing up nor breaking is asked for, so this call only clears the part's posture
  // error and saves its motion.
  body->ManualFixedUpdate(deltaTime, false, false);
}

void ManControlRocket::Control(float deltaTime, float defaultPitchAngle) {
  const Vector3 up = body->rotation() * engine::kUp;
  if (pointerDown) body->AddForce(jetPower * up, ForceMode::Force);
  const Vector3 hint = level ? level->PlayerForwardHint() : engine::kForward;
  const float heading = jetpack::HeadingOf(hint);
  const float k = engine::math::Clamp(24 * deltaTime, 0.0f, 1.0f);
  // With sensitivity 1, a summed drag of 0.1 on both axes asks for a roll of -9 and a pitch of 9
  // above the default.
  const float rollTarget = pointerDeltaSum.x * -90 * rollAngleSensitivity;
  const float pitchTarget = pointerDeltaSum.y * 90 * pitchAngleSensitivity + defaultPitchAngle;
  smoothedTargetRollAngle = jetpack::StepAngle(smoothedTargetRollAngle, rollTarget, k);
  smoothedTargetPitchAngle = jetpack::StepAngle(smoothedTargetPitchAngle, pitchTarget, k);
  const Quaternion attitude = jetpack::Attitude(heading, smoothedTargetPitchAngle, smoothedTargetRollAngle);
  const Quaternion target = jetpack::NormalizedOrIdentity(attitude * engine::Inverse(bodyLocalToNatural));
  lastControlTorque = pidControllerQ->Update(body->rotation(), target, deltaTime);
  body->AddTorque(lastControlTorque, ForceMode::Acceleration);
}

void ManControlRocket::SpeedBoost(float deltaTime) {
  if (!(speedBoostCountdown > 0)) return;
  float s = speedBoostPower;
  // The burst is part of the boost's duration, since both timers run down together: power 10
  // pushes at 50 first, then at 10.
  if (speedBoostInitialCountdown > 0) {
    s *= 5;
    speedBoostInitialCountdown -= deltaTime;
  }
  body->AddForce(s * (body->rotation() * engine::kUp), ForceMode::Acceleration);
  speedBoostCountdown -= deltaTime;
}

void ManControlRocket::OnCollisionGate(Gate* gate) {
  const auto boost = TakeBoostGate(gate);
  if (!boost) return;
  // Durations add up while the power is replaced: 0.5 s left plus a 2 s gate makes 2.5 s. The
  // floor at 0 keeps the last step's overshoot from shortening the new boost.
  speedBoostCountdown = std::max(speedBoostCountdown, 0.0f) + boost->first;
  speedBoostPower = boost->second;
  speedBoostInitialCountdown = 0.1f;
  PlayStartSound(jetStartSeName);
}
