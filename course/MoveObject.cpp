/*
 * Keeps its place on the path as a leg index and the time spent on that leg. ManualFixedUpdate
 * advances both, then interpolates between the leg's two points. ManualStart has to run first, as
 * it fetches the body; running it again restarts the path.
 */
#include "course/MoveObject.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

float MoveObject::Ease(InterpolationType type, float u) {
  switch (type) {
    case InterpolationType::Linear:
      return u;
    case InterpolationType::Exponential:
      return 1 - std::exp2(-10 * u);
  }
  return -1;
}

void MoveObject::ManualStart() {
  rigidbody = GetComponent<engine::Rigidbody>();
  if (rigidbody) rigidbody->SetIsKinematic(true);
  index = 0;
  time = 0;
}

void MoveObject::ManualFixedUpdate(float deltaTime) {
  const int32_t n = static_cast<int32_t>(targets.size());
  if (n < 2) return;
  // Written as a negation so that NaN, which fails the comparison, also counts as instant.
  const bool instant = !(legTime > 0);
  if (instant && !warnedLegTime) {
    warnedLegTime = true;
    engine::Log::Warning("MoveObject \"{}\": leg time {} s; each leg is an instant move", name(), legTime);
  }
  const float leg = instant ? 0.0f : legTime;
  time += deltaTime;
  if (time > leg) {
    if (oneWay) {
      // With three points the index stops at 1, the leg from point 1 to point 2, and time is held
      // at its end.
      if (index + 2 >= n) time = leg;
      else {
        ++index;
        time -= leg;
      }
    } else {
      // The excess carries over to keep the schedule: at 1.02 s on a 1 s leg, the next one starts
      // at 0.02 s.
      time -= leg;
      index = index + 1 < n ? index + 1 : 0;
    }
    // A leg without duration is over as soon as it starts.
    if (instant) time = 0;
  }
  const float u = Ease(interpolation, instant ? 1.0f : time / leg);
  if (u < 0) return;
  engine::Transform* from = targets[index].Get();
  // On the last index the modulo picks point 0, which makes the return leg.
  engine::Transform* to = targets[(index + 1) % n].Get();
  if (!from || !to) return;
  const engine::Vector3 p = from->Position() + (to->Position() - from->Position()) * engine::math::Clamp01(u);
  if (instant || !rigidbody) {
    if (rigidbody) rigidbody->SetPosition(p);
    else transform()->SetPosition(p);
  } else {
    rigidbody->MovePosition(p);
  }
}
