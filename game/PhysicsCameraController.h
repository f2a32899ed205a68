#pragma once
// The camera is a physical body (so it cannot pass through the course) pushed by two PID
// controllers towards a smoothed target pose; the visible camera copies the body every frame.
// The game controller computes the target each physics step and steps the physics right after.
// The body lives on its own layer that meets only the course's static "Field" geometry: it must not
// push the man, trip the goal or stop in front of a coin.
//
// What the camera must never show is the inside of a solid. Two things see to that: every solid
// part of a course (islands, walls, the start pad and island, the goal's pad, column and arch) has
// a collider on "Field", which the body's sphere (larger than the near plane's corners) cannot
// enter; and the renderer dissolves whatever comes closer than its near fade (RenderSettings), for
// the thin things the body passes through on purpose (gate rings, coins, clouds) or grazes.
//
// Speed widens the view: the field of view grows from its scene value by up to `speedFieldOfView`
// degrees as the body's speed goes from `fieldOfViewSpeeds.x` to `.y` m/s, so a boost gate's
// surge is seen as well as felt.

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
  float speedFieldOfView = 0;                  // extra degrees at speed
  engine::Vector2 fieldOfViewSpeeds{12, 26};  // m/s where the widening starts and is full
  float fieldOfViewRate = 3;                  // per second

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
    v("speedFieldOfView", speedFieldOfView);
    v("fieldOfViewSpeeds", fieldOfViewSpeeds);
    v("fieldOfViewRate", fieldOfViewRate);
  }

  void ManualStart(Main* main, const engine::Vector3& initialPosition, const engine::Quaternion& initialRotation);
  void ManualFixedUpdate(float deltaTime, const engine::Vector3& positionGoal, const engine::Quaternion& rotationGoal);
  void ManualUpdate(float deltaTime);

  // The per-axis smoothing rates for one step (each in [0, 1]).
  static engine::Vector3 SmoothingRates(int cameraVersion, float positionSmoothing,
                                        const engine::Vector3& positionSmoothing3, float deltaTime);

  const engine::Vector3& SmoothedPositionGoal() const { return smoothedPositionGoal; }
  const engine::Quaternion& SmoothedRotationGoal() const { return smoothedRotationGoal; }
  // The field of view for a body speed, before its smoothing.
  float FieldOfViewFor(float speed) const;

 private:
  Main* main = nullptr;
  std::optional<PidController3> pidPos;
  std::optional<PidControllerQBuggy> pidRot;
  engine::Vector3 smoothedPositionGoal{0.0f};
  engine::Quaternion smoothedRotationGoal{1, 0, 0, 0};
  float baseFieldOfView = -1;  // the camera's own, taken at the first start
};
