#pragma once
// A boost gate: a ring the man flies through. The flight control takes its event once (a forward
// boost for `Parameters()[0]` seconds at power `Parameters()[1]`); the ring spins a tenth of a turn
// per second and, for a second after each pass, up to a full turn per second, easing back.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <cstdint>
#include <vector>

class Gate : public engine::Component {
 public:
  enum class EventType : int32_t { None = 0, ForwardBoost = 1 };

  engine::Ref<engine::Transform> ring;
  EventType type = EventType::None;  // タイプ
  std::vector<float> parameters;     // パラメータ
  // Set by the flight control when it takes the gate's event; never cleared within a level.
  bool Done = false;

  template <class V>
  void Reflect(V& v) {
    v("ring", ring);
    v("type", type);
    v("parameters", parameters);
  }

  EventType Type() const { return type; }
  const std::vector<float>& Parameters() const { return parameters; }
  float RingRotBoostCountdown() const { return ringRotBoostCountdown; }

  // False for a forward boost with fewer than two parameters (logged each time).
  bool Validate() const;
  bool CheckParamsLength(size_t requireLength) const;

  void ManualStart();
  void ManualUpdate(float deltaTime);
  // The fast spin's rate in degrees per second with `countdown` seconds of it left (after this
  // frame's step): 360 at the start, 36 at and after its end.
  static float RingRate(float countdown);

  void OnTriggerEnter(engine::Collider* other) override;

 private:
  float ringRotBoostCountdown = 0;
};
