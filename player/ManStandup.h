#pragma once
// A man in a level that only holds a posture (a bystander, a figure at the goal). The level calls
// ManualStart once and ManualFixedUpdate each physics step.
//
// It starts its man's parts itself, as the jetpack control starts them for standing: pelvis,
// thighs and legs get a posture controller over `chest` (pelvis), `thigh` and `leg`, with the
// upright target; the head keeps itself up with `head`. Nothing breaks and nothing is steered.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "player/Man.h"
#include "player/PidSettings.h"

class ManStandup : public engine::Component {
 public:
  engine::Ref<Man> man;
  PidSettings thigh, leg, chest, head;

  template <class V>
  void Reflect(V& v) {
    v("man", man);
    v("thigh", thigh);
    v("leg", leg);
    v("chest", chest);
    v("head", head);
  }

  void ManualStart();
  void ManualFixedUpdate(float deltaTime);

 private:
  bool started = false;
};
