#pragma once
// A course piece that slides out along a direction and back on its own clock (a door, a sliding
// block): it waits `openDelay`, opens over `openDuration` ÷ `openSpeed` seconds along
// `openCurve`, waits `closeDelay`, closes linearly over `closeDuration` ÷ `closeSpeed` seconds,
// and with `shouldLoop` rests closed for twice `openDelay` before it opens again. It starts at its
// first frame and runs on the frame time, whatever the level is doing; it moves its transform.
//
// The opening curve defaults to an ease in and out from 0 to 1.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class MovingObject : public engine::Component {
 public:
  engine::Vector3 moveDirection{1, 0, 0};
  float moveDistance = 5;
  float openSpeed = 1;
  float closeSpeed = 3;
  float openDuration = 2;
  float closeDuration = 0.5f;
  float openDelay = 1;
  float closeDelay = 1;
  bool shouldClose = true;
  bool shouldLoop = false;
  engine::AnimationCurve openCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

  template <class V>
  void Reflect(V& v) {
    v("moveDirection", moveDirection);
    v("moveDistance", moveDistance);
    v("openSpeed", openSpeed);
    v("closeSpeed", closeSpeed);
    v("openDuration", openDuration);
    v("closeDuration", closeDuration);
    v("openDelay", openDelay);
    v("closeDelay", closeDelay);
    v("shouldClose", shouldClose);
    v("shouldLoop", shouldLoop);
    v("openCurve", openCurve);
  }

  void Start() override;

  const engine::Vector3& InitialPosition() const { return initialPosition; }
  const engine::Vector3& OpenPosition() const { return openPosition; }

 private:
  engine::Routine Run();

  engine::Vector3 initialPosition{0.0f};
  engine::Vector3 openPosition{0.0f};
};
