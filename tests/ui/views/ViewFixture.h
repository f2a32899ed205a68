#pragma once
// A portrait interface canvas with a view root, the shipped view templates and a stand-in game
// controller; Open<T>() loads and starts a view as a level would. A player whose flight-control
// flags the test sets stands in for the man.

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"
#include "player/ManControl.h"
#include "player/Player.h"
#include "support/FakeUiMain.h"
#include "ui/JetflightUiTypes.h"
#include "ui/views/UIViewRoot.h"
#include "ui/views/ViewTypes.h"

namespace viewtest {

// Flight-control flags as the test sets them; nothing else of a man.
class FlagControl : public ManControl {
 public:
  engine::Vector3 Position() const override { return engine::Vector3(0.0f); }
  GhostData* RecordingGhostData() override { return nullptr; }
  void ManualFixedUpdate(float, Dovra::PointerState&) override {}
  void ManualUpdate(float, Dovra::PointerState&) override {}
  void Destruct(float) override {}
  void OnCollisionGate(Gate*) override {}
  void OnCollisionBreakableObject(BreakableObject*, const engine::Vector3&, const engine::Vector3&) override {}
  bool IsEffectsDamage(float) override { return false; }
  std::vector<ManPart*> EnumerateParts() override { return {}; }
};

class ViewFixture : public engine::ui::testing::UiFixture {
 protected:
  ViewFixture() {
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    auto& r = engine::ComponentRegistry::Instance();
    engine::ui::RegisterUiTypes(r);
    RegisterJetflightUiTypes(r);
    RegisterViewTypes(r);
    canvas = engine::ui::factory::CreateCanvas(scene, "Canvas");
    engine::GameObject* go = scene.CreateObject("UIViewRoot", canvas->transform());
    engine::ui::EnsureRectTransform(go)->Stretch();
    root = go->AddComponent<UIViewRoot>();
    main.viewRoot = root;
    engine::GameObject* man = scene.CreateObject("Man");
    control = man->AddComponent<FlagControl>();
    player = man->AddComponent<Player>();
    player->manControl = control;
  }
  void TearDown() override {
    UiFixture::TearDown();
    engine::Assets::Reset();
  }

  template <class T>
  T* Open(const std::vector<std::pair<std::string, std::string>>& ab) {
    main.SetAb(ab);
    T* view = root->LoadUIView<T>();
    EXPECT_NE(view, nullptr) << T::kClassName;
    if (view) view->ManualStart(&main);
    canvas->UpdateLayout();
    return view;
  }

  static bool Shown(engine::Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
  static bool Shown(engine::GameObject* go) { return go && go->ActiveInHierarchy(); }

  jetflight::testing::FakeUiMain main;
  engine::ui::Canvas* canvas = nullptr;
  UIViewRoot* root = nullptr;
  FlagControl* control = nullptr;
  Player* player = nullptr;
  engine::LogCapture log;
};

}  // namespace viewtest
