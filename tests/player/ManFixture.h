#pragma once
// A headless stage for the man: a scene with its own physics world, a ground, a level without a
// course (so the forward hint is world forward), the jetpack template and a pointer table driven
// like fingers on a 540 x 960 screen. Frame() runs one 0.02 s frame in the game's order: the
// physics step (forward hints, flight control, world step), then the pointer table, then the
// control's frame update.

#include "../engine/physics/PhysicsFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "game/Level.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerState.h"
#include "player/ManControlJetpack.h"
#include "player/Player.h"
#include "player/PlayerTypes.h"
#include "services/AbTests.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace jetflight::testing {

// A level whose end state a test can set.
class TestLevel : public Level {
 public:
  void SetFailed(bool f) {
    failed = f;
    end = end || f;
  }
  void SetCleared(bool c) {
    cleared = c;
    end = end || c;
  }
};

// A/B values for one case: every test at its first value, then the given ones forced.
inline AbTests MakeAbTests(const std::vector<std::pair<std::string, std::string>>& values) {
  AbTests t;
  t.CreateEntries();
  for (const auto& [k, v] : values) t.SetOverride(k, v);
  t.FetchAssigned(Dovra::HyperCasual::AbTestValueList(nullptr));
  return t;
}

class ManFixture : public engine::testing::PhysicsFixture {
 protected:
  ManFixture() {
    static bool registered = [] {
      auto& r = engine::ComponentRegistry::Instance();
      engine::RegisterPhysicsTypes(r);
      engine::RegisterRenderTypes(r);
      RegisterPlayerTypes(r);
      return true;
    }();
    (void)registered;
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    handler = scene.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
  }

  void TearDown() override {
    engine::Assets::UnloadUnusedAssets();
    PhysicsFixture::TearDown();
  }

  // A static slab whose top is at y = 0, 200 m square.
  engine::GameObject* BigGround() {
    engine::GameObject* g = scene.CreateObject("Ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    return g;
  }

  // Spawns the man from `templatePath` at `at` and starts him with `abValues`.
  void Spawn(const engine::Vector3& at, const std::vector<std::pair<std::string, std::string>>& abValues,
             const std::string& templatePath = "PlayerPrefabs/Jetpack") {
    ab = MakeAbTests(abValues);
    auto t = engine::Assets::Load<engine::Template>(templatePath);
    ASSERT_TRUE(t) << templatePath;
    root = t->Instantiate(scene, at, engine::Quaternion(1, 0, 0, 0));
    player = root->GetComponent<Player>();
    control = root->GetComponent<ManControlJetpack>();
    ASSERT_TRUE(player && control);
    level = scene.CreateObject("Level")->AddComponent<TestLevel>();
    level->SetPlayerForTest(player);
    level->SetUpCourse();
    control->SetAbTestsForTest(&ab);
    player->ManualStart(nullptr, level);
  }

  void Frame() {
    level->UpdateForwardHints();
    player->ManualFixedUpdate(0.02f, pointers);
    world.Simulate(0.02f);
    for (const auto& [id, at] : fingers) {
      engine::ui::PointerEventData e(nullptr);
      e.pointerId = id;
      e.position = at;
      std::vector<engine::ui::RaycastResult> out;
      handler->Raycast(e, out);
    }
    pointers.UpdatePositions(*handler);
    player->ManualUpdate(0.02f, pointers);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Screen pixels of a normalised position (the shorter side is 540).
  static engine::Vector2 Px(float nx, float ny) { return {nx * 540, ny * 540}; }
  void Press(int id, engine::Vector2 at) {
    fingers[id] = at;
    pointers.OnDown(id, at);
  }
  void Move(int id, engine::Vector2 at) { fingers[id] = at; }
  void Release(int id) {
    fingers.erase(id);
    pointers.OnUp(id);
  }

  ManPart* Part(ManPart* (Man::BodyParts::*get)() const) const { return (control->man->Parts().*get)(); }
  engine::Vector3 ChestUp() const { return Part(&Man::BodyParts::Chest)->rotation() * engine::kUp; }

  AbTests ab;
  engine::GameObject* root = nullptr;
  Player* player = nullptr;
  ManControlJetpack* control = nullptr;
  TestLevel* level = nullptr;
  Dovra::FullScreenInputHandler* handler = nullptr;
  Dovra::PointerState pointers;
  std::map<int, engine::Vector2> fingers;
};

}  // namespace jetflight::testing
