#pragma once
// A stand-in man for level and course tests: one rigid sphere tagged "Player" whose flight control
// pushes it with a fixed velocity. It is one unbroken body part (a ManPart that is never started),
// so the goal counts it as a real man's part. Break state and ghost record are set by the test.

#include "engine/assets/Template.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/ManControl.h"
#include "player/ManPart.h"
#include "player/Player.h"

#include <memory>
#include <string>

class TestMan : public ManControl {
 public:
  engine::Vector3 velocity{0.0f};
  GhostData* ghost = nullptr;
  int fixedUpdates = 0, updates = 0, destructs = 0;

  template <class V>
  void Reflect(V& v) {
    v("velocity", velocity);
  }

  engine::Vector3 Position() const override { return transform()->Position(); }
  GhostData* RecordingGhostData() override { return ghost; }
  void ManualFixedUpdate(float, Dovra::PointerState&) override {
    ++fixedUpdates;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
  }
  void ManualUpdate(float, Dovra::PointerState&) override { ++updates; }
  void Destruct(float) override { ++destructs; }
  void OnCollisionGate(Gate*) override {}
  void OnCollisionBreakableObject(BreakableObject*, const engine::Vector3&, const engine::Vector3&) override {}
  bool IsEffectsDamage(float) override { return false; }
  std::vector<ManPart*> EnumerateParts() override { return {}; }
};

namespace testman {

inline void RegisterTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  engine::RegisterPhysicsTypes(r);
  r.Add<Player>("Player");
  r.Add<TestMan>("TestMan");
  r.Add<ManPart>("ManPart");
}

inline std::shared_ptr<engine::Template> PlayerTemplate(float speed = 0) {
  const std::string text = R"({"name": "TestPlayer", "tag": "Player", "components": [
    {"type": "Player", "fields": {"manControl": {"ref": "."}}},
    {"type": "TestMan", "fields": {"velocity": {"x": 0, "y": 0, "z": )" +
                           std::to_string(speed) + R"(}}},
    {"type": "ManPart", "fields": {}},
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "SphereCollider", "fields": {"radius": 0.5}}]})";
  std::string error;
  auto t = engine::Template::Parse(text, "Test/Player", error);
  EXPECT_TRUE(t) << error;
  return t;
}

}  // namespace testman
