#pragma once
// The component on the root of a player template that the level talks to. It forwards to the
// man's flight control and offers a few facts about him.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "player/ManControl.h"

class Player : public engine::Component {
 public:
  static constexpr const char* Tag = "Player";

  engine::Ref<ManControl> manControl;

  template <class V>
  void Reflect(V& v) {
    v("manControl", manControl);
  }

  void ManualStart(IMain* main, ILevel* level);
  void ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState);
  void ManualUpdate(float deltaTime, Dovra::PointerState& pointerState);
  void Destruct(float deltaTime);

  engine::Vector3 Position() const;
  GhostData* RecordingGhostData() const;
  bool IsGrounding() const;
  int32_t BrokenCount() const;
  bool ControlStarted() const;
  // Moves every rigid body under the player by (position - Position()), keeping their placement,
  // and stops them.
  void Warp(const engine::Vector3& position);

  IMain* GetMain() const { return main; }
  ILevel* GetLevel() const { return level; }

 private:
  IMain* main = nullptr;
  ILevel* level = nullptr;
};
