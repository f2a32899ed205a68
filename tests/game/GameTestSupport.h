#pragma once
// A scene with a physics world and a game controller whose A/B values the test chooses, for the
// level and course tests.

#include "course/CourseTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "game/Main.h"
#include "player/PlayerTypes.h"
#include "support/AbTestValues.h"
#include "support/SceneFixture.h"
#include "TestMan.h"

#include <vector>
#include <string>
#include <utility>

namespace gametest {

// Every shipped level, normal and long, by resource path.
inline constexpr const char* kShippedLevels[] = {
    "Levels/Level1",  "Levels/Level2",  "Levels/Level3",  "Levels/Level4",  "Levels/Level5",
    "Levels/Level6",  "Levels/Level7",  "Levels/Level8",  "Levels/Level9",  "Levels/Level10",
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
  // Loads templates from the shipped assets with every type a level and the man are built of.
  static void UseShippedAssets() {
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    engine::RegisterPhysicsTypes(r);
    RegisterPlayerTypes(r);
    RegisterCourseTypes(r);
    RegisterGameTypes(r);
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
