#pragma once
// A scene with a physics world and a game controller whose A/B values the test chooses, for the
// level and course tests.

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Main.h"
#include "support/AbTestValues.h"
#include "support/SceneFixture.h"
#include "TestMan.h"

#include <vector>
#include <string>
#include <utility>

namespace gametest {

// Every shipped level, normal and long, by resource path.
inline constexpr const char* kShippedLevels[] = {
    "Levels/Level1", "Levels/Level2", "Levels/Level3", "Levels/Level4", "Levels/Level5",
    "Levels/Level6", "Levels/Level7", "Levels/Level8", "Levels/Level9", "Levels/Level10",
    "Levels/Level11", "Levels/Level12", "Levels/Level13", "Levels/Level14", "Levels/Level15",
    "LongLevels/LongLevel1", "LongLevels/LongLevel2"};

using jetflight::testing::MakeAbTests;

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
  Main* MakeMain(const std::vector<std::pair<std::string, std::string>>& ab) {
    auto* m = scene.CreateObject("Main")->AddComponent<Main>();
    m->SetAbTestsForTest(MakeAbTests(ab));
    return m;
  }

  engine::PhysicsWorld world;
  engine::LogCapture log;
};

}  // namespace gametest
