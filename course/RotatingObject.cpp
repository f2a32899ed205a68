/*
 * Spreads each burst over many frames from one routine that Start launches, adding a small turn
 * per frame, so the total angle varies slightly with frame times.
 */
#include "course/RotatingObject.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void RotatingObject::Start() { StartRoutine(Run()); }

engine::Routine RotatingObject::Run() {
  do {
    co_await engine::WaitForSeconds(delay);
    for (float e = 0; e < 1; e += engine::Time::DeltaTime()) {
      const float dt = engine::Time::DeltaTime();
      transform()->Rotate(rotationAxis, rotationCurve.Evaluate(e) * rotationSpeed * dt, engine::Space::Self);
      co_await engine::NextFrame();
    }
  } while (shouldLoop);
}
