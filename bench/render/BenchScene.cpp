/*
 * Builds a demo scene in code with no random values: a lit course with boxes and coins, a man made
 * of capsules with a jetpack, and an interface test screen on top. BuildBenchScene places these
 * once and hands the coins, burners and man to a driver component. From then on the driver's
 * Update moves them from the frame time and the mouse and touch input. The driver holds plain
 * pointers into the scene, so those objects must live as long as it uses them.
 */
#include "bench/render/BenchScene.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/DemoScreen.h"
#include "engine/ui/EventSystem.h"
#include "ui/MultiPointerInputModule.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Drives the test scene: throttle from the left button or a touch, heading from the mouse.
class DemoSceneDriver final : public Component {
 public:
  std::string TypeName() const override { return "DemoSceneDriver"; }
  std::vector<Transform*> coins;
  std::vector<ParticleSystem*> burners;
  Transform* man = nullptr;

  void Update() override {
    float dt = Time::DeltaTime();
    bool throttle = Input::GetMouseButton(0) || Input::TouchCount() > 0;
    // Eases the throttle at 3 units a second whatever the frame rate, so going from the idle 0.35
    // to full takes about 0.22 s.
    power_ = math::MoveTowards(power_, throttle ? 1.0f : 0.35f, dt * 3.0f);
    for (ParticleSystem* b : burners) {
      b->transform()->SetLocalScale(Vector3(power_));
      // One throttle value sets both size and density of the flame: 96 particles a second at idle,
      // 200 at full.
      b->emissionRate = 40.0f + 160.0f * power_;
    }
    spin_ += dt * 120.0f;
    // Sets the whole rotation, so the 90 degrees given at build time has to be repeated here.
    for (Transform* c : coins) c->SetRotation(Euler(90, spin_, 0));
    if (man) {
      ScreenInfo s = Application::Screen();
      // Until the mouse has been seen, the man faces down the course.
      Vector2 mouse = Input::MousePosition();
      // Maps the mouse to -0.5 at the left edge and 0.5 at the right, which the next line turns
      // into up to 35 degrees of heading; three quarters across gives 17.5. A width of zero cannot
      // be divided by, so it counts as the centre.
      float x = s.width > 0 && mouse != Vector2(0.0f) ? mouse.x / static_cast<float>(s.width) - 0.5f : 0.0f;
      man->SetRotation(Euler(10, math::Clamp(x, -0.5f, 0.5f) * 70.0f, 0));
      // The height follows the throttle, from 2.64 at idle to 2.9 at full.
      man->SetPosition({0, 2.5f + 0.4f * power_, 0});
    }
  }

 private:
  float power_ = 0.35f;
  float spin_ = 0;
};

// Makes a new material on each call, so objects that should batch have to share one returned
// pointer.
std::shared_ptr<Material> Lit(Color c, float gloss = 0.2f) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// Position, rotation and scale are local to parent; without a parent they act as world values.
GameObject* MeshObject(Scene& scene, const char* name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Vector3 pos, Vector3 scale, Transform* parent = nullptr,
                   Quaternion rot = Identity()) {
  GameObject* go = scene.CreateObject(name, parent);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalRotation(rot);
  go->transform()->SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->SetSharedMaterial(material);
  return go;
}

// Keeps the test screen's record alive as long as the screen (its listeners count into it).
class DemoScreenHolder final : public Component {
 public:
  std::string TypeName() const override { return "DemoScreenHolder"; }
  ui::DemoScreen screen;
};

}  // namespace

// Creation sits between BeginConstruction and EndConstruction; a return added in between would
// leave the pair open.
void BuildBenchScene(Scene& scene) {
  scene.BeginConstruction();
  GameObject* camera = scene.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0, 5.5f, -9});
  camera->transform()->SetRotation(Euler(14, 0, 0));
  auto* cam = camera->AddComponent<Camera>();
  cam->fieldOfView = 60;
  cam->farClipPlane = 400;

  GameObject* sun = scene.CreateObject("Directional Light");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  sun->AddComponent<Light>();

  GameObject* ground = MeshObject(scene, "Ground", MeshFactory::Builtin("Plane"), Lit(Color(0.55f, 0.62f, 0.5f), 0.0f),
                                  {0, 0, 60}, {6, 1, 16});
  // The floor only receives: as a caster it would fill the whole shadow map for nothing.
  ground->GetComponent<MeshRenderer>()->castShadows = false;

  // Boxes along both sides of the course, in four shared materials so they batch.
  std::shared_ptr<Material> boxMats[] = {Lit(Color(0.85f, 0.35f, 0.3f)), Lit(Color(0.3f, 0.55f, 0.85f)),
                                         Lit(Color(0.9f, 0.8f, 0.35f)), Lit(Color(0.75f, 0.75f, 0.78f))};
  auto box = MeshFactory::Builtin("Box");
  for (int i = 0; i < 40; ++i) {
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    // The remainders vary size and height without random numbers, and half the height as y stands
    // the box on the ground. i = 3 gives the right side, size 1.5, height 6, at x 5, y 3, z 13.
    float size = 1.0f + static_cast<float>((i * 7) % 5) * 0.5f;
    float height = 1.0f + static_cast<float>((i * 11) % 7);
    MeshObject(scene, "Box", box, boxMats[i % 4], {side * (4.0f + static_cast<float>((i * 3) % 4)), height * 0.5f, 4.0f + i * 3.0f},
           {size, height, size});
  }

  // Coins: one material, one mesh: one instanced draw for all of them.
  auto coinMat = Lit(Color(1.0f, 0.78f, 0.15f), 0.8f);
  auto coinMesh = MeshFactory::Builtin("Cylinder");
  // Made before the coins, so the loop can hand each coin's transform to the driver.
  GameObject* driverObject = scene.CreateObject("Demo Scene Driver");
  auto* driver = driverObject->AddComponent<DemoSceneDriver>();
  for (int i = 0; i < 30; ++i) {
    float x = 1.5f * std::sin(static_cast<float>(i) * 0.5f);
    // The coins form a weaving line: x swings up to 1.5 to either side, the height stays within 2
    // to 3 and z runs from 6 to 78.5.
    GameObject* coin = MeshObject(scene, "Coin", coinMesh, coinMat, {x, 2.5f + 0.5f * std::cos(i * 0.3f), 6.0f + i * 2.5f},
                              {0.8f, 0.06f, 0.8f}, nullptr, Euler(90, 0, 0));
    driver->coins.push_back(coin->transform());
  }

  // The man: fifteen capsules around a chest.
  auto capsule = MeshFactory::Builtin("Capsule");
  auto suit = Lit(Color(0.95f, 0.45f, 0.15f)), skin = Lit(Color(0.95f, 0.8f, 0.68f)), pack = Lit(Color(0.3f, 0.3f, 0.33f), 0.6f);
  GameObject* man = scene.CreateObject("Man");
  man->transform()->SetPosition({0, 2.5f, 0});
  // Parts, jetpack and burners are children of this transform, so the driver moves the whole man
  // by it alone.
  Transform* m = man->transform();
  struct Part {
    const char* name;
    Vector3 pos, scale;
    // Degrees about z, used to spread the arms; left and right take opposite signs.
    float roll;
    bool skinColour;
  };
  const Part parts[] = {
      {"Head", {0, 0.95f, 0}, {0.36f, 0.2f, 0.36f}, 0, true},       {"Neck", {0, 0.72f, 0}, {0.14f, 0.06f, 0.14f}, 0, true},
      {"Chest", {0, 0.45f, 0}, {0.5f, 0.2f, 0.32f}, 0, false},       {"Belly", {0, 0.12f, 0}, {0.44f, 0.16f, 0.3f}, 0, false},
      {"Hips", {0, -0.15f, 0}, {0.46f, 0.14f, 0.3f}, 0, false},      {"UpperArmL", {-0.38f, 0.4f, 0}, {0.14f, 0.17f, 0.14f}, 20, false},
      {"UpperArmR", {0.38f, 0.4f, 0}, {0.14f, 0.17f, 0.14f}, -20, false}, {"LowerArmL", {-0.5f, 0.08f, 0}, {0.12f, 0.16f, 0.12f}, 10, true},
      {"LowerArmR", {0.5f, 0.08f, 0}, {0.12f, 0.16f, 0.12f}, -10, true},  {"UpperLegL", {-0.13f, -0.5f, 0}, {0.18f, 0.22f, 0.18f}, 0, false},
      {"UpperLegR", {0.13f, -0.5f, 0}, {0.18f, 0.22f, 0.18f}, 0, false},  {"LowerLegL", {-0.13f, -0.95f, 0}, {0.15f, 0.2f, 0.15f}, 0, false},
      {"LowerLegR", {0.13f, -0.95f, 0}, {0.15f, 0.2f, 0.15f}, 0, false},  {"FootL", {-0.13f, -1.22f, 0.08f}, {0.12f, 0.06f, 0.2f}, 0, true},
      {"FootR", {0.13f, -1.22f, 0.08f}, {0.12f, 0.06f, 0.2f}, 0, true},
  };
  for (const Part& p : parts) MeshObject(scene, p.name, capsule, p.skinColour ? skin : suit, p.pos, p.scale, m, Euler(0, 0, p.roll));
  MeshObject(scene, "Jetpack", box, pack, {0, 0.35f, -0.28f}, {0.5f, 0.55f, 0.2f}, m);

  // Two burners under the jetpack, pointing down; the driver scales them with the throttle.
  for (float x : {-0.15f, 0.15f}) {
    GameObject* burner = scene.CreateObject("Burner", m);
    burner->transform()->SetLocalPosition({x, 0.05f, -0.3f});
    burner->transform()->SetLocalRotation(Euler(90, 0, 0));
    auto* ps = burner->AddComponent<ParticleSystem>();
    ps->startLifetime = 0.45f;
    ps->startSpeed = 6.0f;
    ps->startSize = 0.35f;
    ps->endSizeFactor = 0.3f;
    ps->coneAngle = 8;
    // Holds until the driver's first Update, which sets the rate from the throttle.
    ps->emissionRate = 100;
    // The last key has zero alpha, so particles fade out instead of vanishing at once.
    ps->colorOverLifetime = {{0, Color(1.0f, 0.95f, 0.7f, 1)}, {0.3f, Color(1.0f, 0.55f, 0.15f, 0.9f)}, {1, Color(0.6f, 0.1f, 0.05f, 0)}};
    driver->burners.push_back(ps);
  }
  driver->man = m;

  // The interface's test screen over it: buttons, a toggle, a scroll list and CJK texts that
  // answer the mouse and fingers through the game's multi-pointer input module.
  GameObject* events = scene.CreateObject("EventSystem");
  events->AddComponent<ui::EventSystem>();
  events->AddComponent<Dovra::HyperCasual::MultiPointerInputModule>();
  auto* screen = scene.CreateObject("Demo Screen")->AddComponent<DemoScreenHolder>();
  // Passes the holder's own record, since a local one would be gone when a listener fires later.
  ui::BuildDemoScreen(scene, screen->screen);
  scene.EndConstruction();
}
