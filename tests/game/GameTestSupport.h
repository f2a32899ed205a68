#pragma once
// A scene with a physics world and a game controller whose A/B values the test chooses, for the
// level and course tests.

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Main.h"
#include "services/AbTestValueList.h"
#include "support/SceneFixture.h"
#include "TestMan.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace gametest {

inline AbTests MakeAbTests(std::initializer_list<std::pair<const char*, const char*>> values) {
  AbTests t;
  t.CreateEntries();
  for (auto& [k, v] : values) t.SetOverride(k, v);
  t.FetchAssigned(Dovra::HyperCasual::AbTestValueList(nullptr));
  return t;
}

class GameFixture : public engine::testing::SceneFixture {
 protected:
  GameFixture() {
    testman::RegisterTypes();
    engine::Physics::SetWorld(&world);
  }
  void TearDown() override {
    SceneFixture::TearDown();
    engine::Physics::SetWorld(nullptr);
  }
  Main* MakeMain(std::initializer_list<std::pair<const char*, const char*>> ab) {
    auto* m = scene.CreateObject("Main")->AddComponent<Main>();
    m->SetAbTestsForTest(MakeAbTests(ab));
    return m;
  }

  engine::PhysicsWorld world;
  engine::LogCapture log;
};

}  // namespace gametest
