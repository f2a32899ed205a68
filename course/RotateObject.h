#pragma once
// An obstacle that turns full turns about a world axis on a fixed schedule (rotating bars),
// stepped by the level in each physics step after the man. One turn takes `turnTime` seconds,
// from the initial angle (初期角度) round by 360 degrees, clockwise or counter-clockwise
// (反時計回り), with a linear (線形補間) or exponential ease-out (指数補間) over each turn. The
// rotation is absolute: the object's own starting orientation is replaced.
//
// Decisions:
// - A kinematic body follows by kinematic turns, so a bar sweeping into the man hits with its
//   speed; any other body (or none) is turned in place.
// - A turn time of 0 or less (or not a number) would divide by it: the turn is an instant move
//   instead, and the object stands still at its initial angle (a whole turn from it). Logged once.

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <cstdint>

class RotateObject : public engine::Component {
 public:
  enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };
  enum class InterpolationType : int32_t { Linear = 0, Exponential = 1 };

  Axis axis = Axis::Y;               // 回転軸
  bool counterClockwise = false;     // 反時計回り
  float turnTime = 1;                // 秒数
  float initialAngle = 0;            // 初期角度
  InterpolationType interpolation = InterpolationType::Linear;  // 補間タイプ

  template <class V>
  void Reflect(V& v) {
    v("axis", axis);
    v("counterClockwise", counterClockwise);
    v("turnTime", turnTime);
    v("initialAngle", initialAngle);
    v("interpolation", interpolation);
  }

  void ManualStart();
  void ManualFixedUpdate(float deltaTime);
  void ManualUpdate(float) {}

  float Time() const { return time; }
  // The rotation `time` seconds into a turn.
  engine::Quaternion RotationAt(float time) const;

 private:
  engine::Ref<engine::Rigidbody> rigidbody;
  float time = 0;
  bool warnedTurnTime = false;
};
