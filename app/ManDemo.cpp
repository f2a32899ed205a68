/*
 * Builds a small playable scene round the jetpack man and drives it each frame. AddFlyingManToDemo
 * loads the template, creates the ground, the man and a driver component, and hands the driver its
 * pointers while the scene is still under construction. From then on the driver owns the physics
 * world, turns mouse and touches into pointer state, passes that state to the player in both the
 * fixed and the ordinary update, and moves the camera afterwards in LateUpdate.
 */
#include "app/ManDemo.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEventData.h"
#include "game/Level.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerState.h"
#include "player/Player.h"
#include "services/AbTests.h"
#include "services/AbTestValueList.h"

#include <memory>
#include <set>

using namespace engine;

namespace {

class ManDemoDriver final : public Component {
 public:
  std::string TypeName() const override { return "ManDemoDriver"; }
  Player* player = nullptr;
  Level* level = nullptr;
  Transform* camera = nullptr;
  Dovra::FullScreenInputHandler* handler = nullptr;

  void Awake() override {
    world_ = std::make_unique<PhysicsWorld>();
    Physics::SetWorld(world_.get());
  }
  void OnDestroy() override {
    // Clears the global pointer only while it still refers to this driver's world, so a world set
    // by someone else in the meantime stays in place.
    if (Physics::World() == world_.get()) Physics::SetWorld(nullptr);
  }
  void Start() override {
    // The build's default A/B groups, as a fresh install without a game controller draws them.
    abTests_.CreateEntries();
    abTests_.FetchAssigned(Dovra::HyperCasual::AbTestValueList(nullptr));
    if (player->manControl) player->manControl->SetAbTestsForTest(&abTests_);
    player->ManualStart(nullptr, level);
  }
  void FixedUpdate() override {
    level->UpdateForwardHints();
    player->ManualFixedUpdate(Time::FixedDeltaTime(), pointers_);
    world_->Simulate(Time::FixedDeltaTime());
  }
  void Update() override {
    // The mouse is pointer 0, fingers follow from 1.
    std::set<int> down;
    if (Input::GetMouseButton(0)) down.insert(0);
    for (int i = 0; i < Input::TouchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) down.insert(t.fingerId + 1);
    }
    for (int id : down) {
      Vector2 at = id == 0 ? Input::MousePosition() : Vector2(0.0f);
      for (int i = 0; id != 0 && i < Input::TouchCount(); ++i)
        if (Input::GetTouch(i).fingerId + 1 == id) at = Input::GetTouch(i).position;
      if (!held_.count(id)) pointers_.OnDown(id, at);
      ui::PointerEventData e(nullptr);
      e.pointerId = id;
      e.position = at;
      std::vector<ui::RaycastResult> out;
      handler->Raycast(e, out);
    }
    // An id held last frame but absent now has been released. Presses, raycasts and releases all
    // come before UpdatePositions, and the player is updated last, so it sees this frame's
    // pointers.
    for (int id : held_)
      if (!down.count(id)) pointers_.OnUp(id);
    held_ = down;
    pointers_.UpdatePositions(*handler);
    player->ManualUpdate(Time::DeltaTime(), pointers_);
  }
  void LateUpdate() override {
    const Vector3 target = player->Position();
    const Vector3 want = target + Vector3(0, 2.5f, -7);
    // Exponential easing keeps the follow speed independent of frame rate: at 1/60 s, k is about
    // 0.064, and after one second about 2% of the gap to a still target is left.
    const float k = 1 - std::exp(-4 * Time::DeltaTime());
    camera->SetPosition(camera->Position() + (want - camera->Position()) * k);
    camera->SetRotation(LookRotation(target + Vector3(0, 0.5f, 0) - camera->Position()));
    handler->ManualLateUpdate();
  }

 private:
  std::unique_ptr<PhysicsWorld> world_;
  AbTests abTests_;
  Dovra::PointerState pointers_;
  std::set<int> held_;
};

}  // namespace

void AddFlyingManToDemo(Scene& scene) {
  auto t = Assets::Load<Template>("PlayerPrefabs/Jetpack");
  Camera* cam = scene.FindObjectOfType<Camera>(true);
  // Checked before construction begins, so a failed load leaves the scene untouched.
  if (!t || !cam) {
    Log::Error("demo: the jetpack man (PlayerPrefabs/Jetpack) could not be loaded; showing the plain demo");
    return;
  }
  scene.BeginConstruction();
  // The driver first: its physics world must exist before the man's bodies enable.
  GameObject* driverObject = scene.CreateObject("Man Demo Driver");
  auto* driver = driverObject->AddComponent<ManDemoDriver>();
  // The capsule figure stays, hidden: the demo's own driver still moves it.
  if (GameObject* fake = scene.Find("Man")) fake->SetActive(false);
  GameObject* ground = scene.CreateObject("Ground Body");
  ground->transform()->SetPosition({0, -0.5f, 60});
  // One unit high and centred at y -0.5, the box has its top at y 0; the man starts just above it
  // at 0.05.
  ground->AddComponent<BoxCollider>()->SetSize({60, 1, 160});
  GameObject* root = t->Instantiate(scene, {0, 0.05f, 0}, Quaternion(1, 0, 0, 0));
  driver->player = root->GetComponent<Player>();
  driver->level = driverObject->AddComponent<Level>();
  driver->level->SetPlayerForTest(driver->player);
  driver->level->SetUpCourse();
  driver->camera = cam->transform();
  driver->handler = driverObject->AddComponent<Dovra::FullScreenInputHandler>();
  scene.EndConstruction();
}
