#pragma once
// A headless stage for the man, shared by the player tests and the flight benchmark: the jetpack
// template spawned into a scene with its own physics world, a level without a course (so the
// forward hint is world forward) and a pointer table driven like fingers on a 540 x 960 screen.
// Frame() runs one 0.02 s frame in the game's order: the physics step (forward hints, flight
// control, world step), then the pointer table, then the control's frame update.
//
// Header-only: whoever includes it links the player, input and physics libraries it uses.

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEventData.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerState.h"
#include "player/ILevel.h"
#include "player/ManControlJetpack.h"
#include "player/ManControlRocket.h"
#include "player/Player.h"
#include "player/PlayerTypes.h"
#include "support/AbTestValues.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace jetflight::testing {

// A level without a course whose end state and course hooks are the test's to set; it records the
// obstacles the man asks it to break.
class StageLevel final : public ILevel {
 public:
  struct BreakRequest {
    int32_t id = 0;
    engine::Vector3 relativeVelocity{0.0f}, hitPosition{0.0f};
  };

  bool Cleared() const override { return cleared; }
  bool Failed() const override { return failed; }
  const engine::Vector3& PlayerForwardHint() const override { return forward; }
  const engine::Vector3& PrevPlayerForwardHint() const override { return forward; }
  void PlayCoinGetEffect(const std::shared_ptr<engine::Template>&) override { ++coinEffects; }
  void BreakObstacle(int32_t id, const engine::Vector3& relativeVelocity, const engine::Vector3& hitPosition) override {
    breakRequests.push_back({id, relativeVelocity, hitPosition});
  }
  const CourseHooks& Hooks() const override { return hooks; }

  void SetFailed(bool f) { failed = f; }
  void SetCleared(bool c) { cleared = c; }

  CourseHooks hooks;
  engine::Vector3 forward{0, 0, 1};
  std::vector<BreakRequest> breakRequests;
  int coinEffects = 0;

 private:
  bool cleared = false, failed = false;
};

class ManStage {
 public:
  ManStage(engine::Scene& stageScene, engine::PhysicsWorld& stageWorld) : scene_(stageScene), world_(stageWorld) {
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
    handler = scene_.CreateObject("Input")->AddComponent<Dovra::FullScreenInputHandler>();
  }

  // A static slab whose top is at y = 0, centred under the origin.
  engine::GameObject* BigGround(const engine::Vector3& size = {200, 1, 200}) {
    engine::GameObject* g = scene_.CreateObject("Ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
  }

  // Spawns the man from `templatePath` at `at` and starts him with `abValues` on the stage's
  // level; false when the template did not load or flies with neither the jetpack nor the rocket
  // (`control` or `rocket` is set, the other null).
  bool Spawn(const engine::Vector3& at, const std::vector<std::pair<std::string, std::string>>& abValues,
             const std::string& templatePath = "PlayerPrefabs/Jetpack") {
    ab = MakeAbTests(abValues);
    auto t = engine::Assets::Load<engine::Template>(templatePath);
    if (!t) return false;
    root = t->Instantiate(scene_, at, engine::Quaternion(1, 0, 0, 0));
    player = root ? root->GetComponent<Player>() : nullptr;
    control = root ? root->GetComponent<ManControlJetpack>() : nullptr;
    rocket = root ? root->GetComponent<ManControlRocket>() : nullptr;
    if (!player || (!control && !rocket)) return false;
    if (control) control->SetAbTestsForTest(&ab);
    if (rocket) rocket->SetAbTestsForTest(&ab);
    player->ManualStart(nullptr, level);
    return true;
  }

  // The physics step of a frame: flight control, then the world.
  void Step() {
    player->ManualFixedUpdate(0.02f, pointers);
    world_.Simulate(0.02f);
  }
  // The frame work after the step: the fingers reach the pointer table, then the control's update.
  void Update() {
    FeedPointers();
    UpdateControl();
  }
  void FeedPointers() {
    for (const auto& [id, at] : fingers) {
      engine::ui::PointerEventData e(nullptr);
      e.pointerId = id;
      e.position = at;
      std::vector<engine::ui::RaycastResult> out;
      handler->Raycast(e, out);
    }
    pointers.UpdatePositions(*handler);
  }
  void UpdateControl() { player->ManualUpdate(0.02f, pointers); }
  void Frame() {
    Step();
    Update();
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
  StageLevel stageLevel;
  StageLevel* level = &stageLevel;
  engine::GameObject* root = nullptr;
  Player* player = nullptr;
  ManControlJetpack* control = nullptr;
  ManControlRocket* rocket = nullptr;
  Dovra::FullScreenInputHandler* handler = nullptr;
  Dovra::PointerState pointers;
  std::map<int, engine::Vector2> fingers;

 private:
  engine::Scene& scene_;
  engine::PhysicsWorld& world_;
};

}  // namespace jetflight::testing
