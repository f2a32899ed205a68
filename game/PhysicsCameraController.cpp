/*
 * Moves a rigidbody after a goal pose and shows its pose through the camera. ManualStart must come
 * first: it creates both PID controllers and puts goals, body and camera on one pose, and
 * ManualFixedUpdate does nothing before it. Each physics step eases the stored goals, then turns
 * the body's distance from them into acceleration. ManualUpdate reads the body back for the
 * camera's pose and speed-based view.
 */
#include "game/PhysicsCameraController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/Main.h"

#include <algorithm>

// Gives the share of the remaining gap closed in one step: 5 per second over 0.02 s closes 0.1 of
// it. The upper clamp keeps a long step from overshooting the goal.
engine::Vector3 PhysicsCameraController::SmoothingRates(int cameraVersion, float single, const engine::Vector3& perAxis,
                                                        float deltaTime) {
  auto rate = [&](float r) { return std::clamp(r * deltaTime, 0.0f, 1.0f); };
  if (cameraVersion >= 2) return {rate(perAxis.x), rate(perAxis.y), rate(perAxis.z)};
  return engine::Vector3(rate(single));
}

void PhysicsCameraController::ManualStart(Main* m, const engine::Vector3& initialPosition,
                                          const engine::Quaternion& initialRotation) {
  main = m;
  const int layer = engine::Layers::Define(kLayer), field = engine::Layers::Define("Field");
  if (layer >= 0) {
    gameObject()->SetLayer(layer);
    for (int other = 0; other < engine::Layers::kCount; ++other)
      engine::Physics::IgnoreLayerCollision(layer, other, other != field);
  }
  // Emplacing replaces earlier controllers, so a restart carries over none of their state.
  pidPos.emplace(pidSettingsPosition);
  pidRot.emplace(pidSettingsRotation);
  pidRot->ResetError();
  smoothedPositionGoal = initialPosition;
  smoothedRotationGoal = initialRotation;
  if (rigidbody) {
    rigidbody->SetPosition(initialPosition);
    rigidbody->SetRotation(initialRotation);
    rigidbody->SetVelocity(engine::Vector3(0.0f));
    rigidbody->SetAngularVelocity(engine::Vector3(0.0f));
    rigidbody->maxAngularVelocity = kMaxAngularVelocity;
  }
  if (mainCamera) {
    // A negative value means not yet taken. Later starts restore the stored value, so leftover
    // widening never becomes the new base.
    if (baseFieldOfView < 0) baseFieldOfView = mainCamera->fieldOfView;
    mainCamera->fieldOfView = baseFieldOfView;
    mainCamera->transform()->SetPositionAndRotation(initialPosition, initialRotation);
  }
}

float PhysicsCameraController::FieldOfViewFor(float speed) const {
  const float span = fieldOfViewSpeeds.y - fieldOfViewSpeeds.x;
  // An empty or reversed speed range becomes a plain switch at its x, which avoids dividing by
  // zero. With 12 to 26, a speed of 15.5 gives x = 0.25 and about 0.16 of the widening; 19 gives
  // half.
  const float x = span > 0 ? std::clamp((speed - fieldOfViewSpeeds.x) / span, 0.0f, 1.0f) : (speed >= fieldOfViewSpeeds.x ? 1.0f : 0.0f);
  return std::max(baseFieldOfView, 1.0f) + speedFieldOfView * x * x * (3 - 2 * x);
}

void PhysicsCameraController::ManualFixedUpdate(float deltaTime, const engine::Vector3& positionGoal,
                                                const engine::Quaternion& rotationGoal) {
  if (!pidPos || !pidRot) return;  // not started for a level yet
  const int cameraVersion = main ? main->GetAbTests().CameraVersion() : 1;
  const engine::Vector3 k = SmoothingRates(cameraVersion, positionSmoothing, positionSmoothing3, deltaTime);
  smoothedPositionGoal += (positionGoal - smoothedPositionGoal) * k;
  smoothedRotationGoal =
      engine::Slerp(smoothedRotationGoal, rotationGoal, std::clamp(rotationSmoothing * deltaTime, 0.0f, 1.0f));
  // The goals above advance even without a body.
  if (!rigidbody) return;
  const engine::Vector3 force = pidPos->Update(rigidbody->position(), smoothedPositionGoal, deltaTime);
  const engine::Vector3 torque = pidRot->Update(rigidbody->rotation(), smoothedRotationGoal, deltaTime);
  rigidbody->AddForce(force, engine::ForceMode::Acceleration);
  rigidbody->AddTorque(torque, engine::ForceMode::Acceleration);
}

void PhysicsCameraController::ManualUpdate(float deltaTime) {
  if (!rigidbody || !mainCamera) return;
  if (baseFieldOfView > 0 && speedFieldOfView != 0) {
    const float target = FieldOfViewFor(engine::Magnitude(rigidbody->velocity()));
    mainCamera->fieldOfView += (target - mainCamera->fieldOfView) * std::clamp(fieldOfViewRate * deltaTime, 0.0f, 1.0f);
  }
  // The body's transform: its pose as shown this frame (interpolated between physics steps).
  const engine::Transform* shown = rigidbody->transform();
  mainCamera->transform()->SetPositionAndRotation(shown->Position(), shown->Rotation());
}
