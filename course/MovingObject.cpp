/*
 * Fixes both end positions once in Start, then lets a single routine drive all waits and slides.
 * The ends are world positions, so they do not follow a parent that moves later.
 */
#include "course/MovingObject.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void MovingObject::Start() {
  initialPosition = transform()->Position();
  openPosition = initialPosition + engine::Normalize(moveDirection) * moveDistance;
  StartRoutine(Run());
}

engine::Routine MovingObject::Run() {
  engine::Transform* t = transform();
  for (;;) {
    co_await engine::WaitForSeconds(openDelay);
    for (float e = 0; e < openDuration; e += engine::Time::DeltaTime() * openSpeed) {
      t->SetPosition(initialPosition +
                     (openPosition - initialPosition) * engine::math::Clamp01(openCurve.Evaluate(e / openDuration)));
      co_await engine::NextFrame();
    }
    // The loop leaves without drawing the end of the slide, so it is set here, whatever value the
    // curve ends on.
    t->SetPosition(openPosition);
    if (!shouldClose) co_return;
    co_await engine::WaitForSeconds(closeDelay);
    // `e` runs closeSpeed times as fast as the clock: 0.5 at speed 3 takes about 0.17 s.
    for (float e = 0; e < closeDuration; e += engine::Time::DeltaTime() * closeSpeed) {
      t->SetPosition(openPosition + (initialPosition - openPosition) * engine::math::Clamp01(e / closeDuration));
      co_await engine::NextFrame();
    }
    t->SetPosition(initialPosition);
    if (!shouldLoop) co_return;
    // A new cycle waits openDelay again: closed, the object rests for twice that.
    co_await engine::WaitForSeconds(openDelay);
  }
}
