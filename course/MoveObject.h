#pragma once
// An obstacle that travels along a list of points on a fixed schedule, stepped by the level in
// each physics step after the man. Each leg from one point to the next takes `legTime` seconds;
// in looping mode the last leg runs back to the first point, in one-way mode (巡回無し) the object
// rests at the last point. The ease is linear (線形補間) or an exponential ease-out (指数補間,
// half the leg done after a tenth of its time). The points are read where they stand now, so a
// point may itself move.
//
// Decisions:
// - The body is made kinematic at start and follows by kinematic moves, so the man feels its
//   speed: a wall that slides into him pushes and hurts like one.
// - A leg time of 0 or less (or not a number) would divide by it: such a leg is an instant move
//   instead, a teleport to the leg's end (not a blow at infinite speed). One-way, the object then
//   stands at the last point; looping, it steps on one point per physics step. Logged once.
// - An ease value other than the two kinds leaves the object where it is, as it always did; a
//   point that is gone leaves it where it is for that step.

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <cstdint>
#include <vector>

class MoveObject : public engine::Component {
 public:
  enum class InterpolationType : int32_t { Linear = 0, Exponential = 1 };

  std::vector<engine::Ref<engine::Transform>> targets;  // 移動目標
  float legTime = 1;                                     // 時間
  bool oneWay = false;                                   // 巡回無し
  InterpolationType interpolation = InterpolationType::Linear;  // 補間タイプ

  template <class V>
  void Reflect(V& v) {
    v("targets", targets);
    v("legTime", legTime);
    v("oneWay", oneWay);
    v("interpolation", interpolation);
  }

  void ManualStart();
  void ManualFixedUpdate(float deltaTime);
  void ManualUpdate(float) {}

  int32_t Index() const { return index; }
  float Time() const { return time; }
  // How far along a leg the ease puts the object at `u` (the share of the leg's time gone);
  // negative for an ease value that is neither kind.
  static float Ease(InterpolationType type, float u);

 private:
  engine::Ref<engine::Rigidbody> rigidbody;
  int32_t index = 0;
  float time = 0;
  bool warnedLegTime = false;
};
