#include "player/ManControlRocket.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "input/PointerState.h"
#include "player/JetpackMath.h"
#include "player/Player.h"
#include "services/AbTests.h"
#include "sound/SoundManager.h"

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
  const Quaternion w2nl = engine::Inverse(transform()->Rotation());
  bodyLocalToNatural = w2nl * body->rotation();
  body->ManualStart(this, nullptr, &pidSettingsStandup, Quaternion(1, 0, 0, 0), w2nl, true, std::nullopt, 0);
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->gameObject()->SetTag(Player::Tag);
  started = true;
}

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
  if (speedBoostCountdown > 0) size = speedBoostInitialCountdown > 0 ? speedBoostInitialCountdown * 30 + 2 : 2;
  else size = NextBurnerSize(prevBurnerSize, pointerDown);
  UpdateBurner(size);
  if (Tests().SoundVersion() >= 1) UpdateSound();
  prevBurnerSize = size;
}

void ManControlRocket::ReadPointers(Dovra::PointerState& pointerState) {
  const Dovra::IPointer* steer = nullptr;
  for (const Dovra::IPointer* p : pointerState.GetPointers())
    if (p->Down() && (!steer || p->Id() < steer->Id())) steer = p;
  pointerDown = steer != nullptr;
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

void ManControlRocket::UpdateSound() {
  Dovra::SoundManager* sound = main ? main->SoundManager() : nullptr;
  if (!sound) return;
  if (pointerDown && !jetSeChannel) {
    if (!jetSeName.empty()) jetSeChannel = sound->PlaySe(jetSeName, 0, true, false, 1, 0, false);
    if (!jetStartSeName.empty()) sound->PlaySe(jetStartSeName, 0, false, true, 1, 0, false);
  } else if (!pointerDown && jetSeChannel) {
    sound->StopSe(*jetSeChannel, 0.1f);
    jetSeChannel.reset();
  }
}

void ManControlRocket::ManualFixedUpdate(float deltaTime, Dovra::PointerState&) {
  if (!started) return;
  ApplyDrag(deltaTime, 0.9f, 20);
  if (!LevelFailed()) {
    Control(deltaTime, IsGrounding ? standupPitchAngle : controlPitchAngle);
    SpeedBoost(deltaTime);
  }
  body->ManualFixedUpdate(deltaTime, false, false);
}

void ManControlRocket::Control(float deltaTime, float defaultPitchAngle) {
  const Vector3 up = body->rotation() * engine::kUp;
  if (pointerDown) body->AddForce(jetPower * up, ForceMode::Force);
  const Vector3 hint = level ? level->PlayerForwardHint() : engine::kForward;
  const float heading = jetpack::HeadingOf(hint);
  const float k = engine::math::Clamp(24 * deltaTime, 0.0f, 1.0f);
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
  if (speedBoostInitialCountdown > 0) {
    s *= 5;
    speedBoostInitialCountdown -= deltaTime;
  }
  body->AddForce(s * (body->rotation() * engine::kUp), ForceMode::Acceleration);
  speedBoostCountdown -= deltaTime;
}

void ManControlRocket::OnCollisionGate(Gate* gate) {
  const CourseHooks& hooks = Hooks();
  if (!gate || !hooks.passGate) return;
  std::optional<CourseHooks::GatePass> pass = hooks.passGate(*gate);
  if (!pass || pass->type != CourseHooks::ForwardBoostGate || pass->parameters.size() < 2) return;
  speedBoostCountdown = std::max(speedBoostCountdown, 0.0f) + pass->parameters[0];
  speedBoostPower = pass->parameters[1];
  speedBoostInitialCountdown = 0.1f;
  if (Tests().SoundVersion() >= 1 && !jetStartSeName.empty())
    if (Dovra::SoundManager* sound = main ? main->SoundManager() : nullptr)
      sound->PlaySe(jetStartSeName, 0, false, true, 1, 0, false);
}
