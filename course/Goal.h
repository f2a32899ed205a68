#pragma once
// The goal of a level: clears it when an unbroken body part of the man touches it or enters its
// trigger volume. The level reads `Clear` each frame; `Corners` are extra target points for the
// progress measure (a wide landing platform counts as reached at any of its corners).
// `clearEffect` (content, may be empty) plays once at the goal when it is first reached: the
// payoff of the level (confetti).

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include <memory>
#include <vector>

class Goal : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> corners;
  std::shared_ptr<engine::Template> clearEffect;

  template <class V>
  void Reflect(V& v) {
    v("corners", corners);
    v("clearEffect", clearEffect);
  }

  bool Clear() const { return clear; }
  const std::vector<engine::Ref<engine::Transform>>& Corners() const { return corners; }

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

  // The contact rule, shared by both callbacks.
  void Touch(engine::GameObject* other);

 private:
  bool clear = false;
};
