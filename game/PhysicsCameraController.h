#pragma once
// The camera is a physical body (so it cannot pass through the course) pushed by two PID
// controllers towards a smoothed target pose; the visible camera copies the body every frame.
// The game controller computes the target each physics step and steps the physics right after.
// The body lives on its own layer that meets only the course's static "Field" geometry: it must not
// push the man, trip the goal or stop in front of a coin.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "player/PidController.h"
#include "player/PidControllerQ.h"
#include "player/PidSettings.h"

#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

class Main;

class PhysicsCameraController : public engine::Component {
 public:
  static constexpr float kMaxAngularVelocity = 62.831856f;  // ten turns per second
  static constexpr const char* kLayer = "CameraBody";

  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::Camera> mainCamera;
  PidSettings pidSettingsPosition;
  PidSettings pidSettingsRotation;
  float positionSmoothing = 5;  // per second
  float rotationSmoothing = 5;  // per second
  engine::Vector3 positionSmoothing3{5, 5, 5};

  template <class V>
  void Reflect(V& v) {
    v("rigidbody", rigidbody);
    v("collider", collider);
    v("mainCamera", mainCamera);
    v("pidSettingsPosition", pidSettingsPosition);
    v("pidSettingsRotation", pidSettingsRotation);
    v("positionSmoothing", positionSmoothing);
    v("rotationSmoothing", rotationSmoothing);
    v("positionSmoothing3", positionSmoothing3);
  }

  void ManualStart(Main* main, const engine::Vector3& initialPosition, const engine::Quaternion& initialRotation);
  void ManualFixedUpdate(float deltaTime, const engine::Vector3& positionGoal, const engine::Quaternion& rotationGoal);
  void ManualUpdate(float deltaTime);

  // The per-axis smoothing rates for one step (each in [0, 1]).
  static engine::Vector3 SmoothingRates(int cameraVersion, float positionSmoothing,
                                        const engine::Vector3& positionSmoothing3, float deltaTime);

  const engine::Vector3& SmoothedPositionGoal() const { return smoothedPositionGoal; }
  const engine::Quaternion& SmoothedRotationGoal() const { return smoothedRotationGoal; }

 private:
  Main* main = nullptr;
  std::optional<PidController3> pidPos;
  std::optional<PidControllerQBuggy> pidRot;
  engine::Vector3 smoothedPositionGoal{0.0f};
  engine::Quaternion smoothedRotationGoal{1, 0, 0, 0};
};
