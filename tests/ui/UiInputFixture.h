#pragma once
// The UI fixture with the game's input module on an event system and the demo screen, plus a
// full-screen handler whose receiver feeds a pointer table, updated in the frame as the game
// controller does it.

#include "support/DemoScreen.h"
#include "engine/ui/UiFixture.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerReceiver.h"
#include "input/PointerState.h"
#include "ui/MultiPointerInputModule.h"

namespace jetflight::testing {

// Stands in for the game controller's per-frame pointer work.
class PointerTableDriver : public engine::Component {
 public:
  Dovra::PointerState* state = nullptr;
  Dovra::FullScreenInputHandler* handler = nullptr;
  void Update() override { state->UpdatePositions(*handler); }
  void LateUpdate() override { handler->ManualLateUpdate(); }
};

class UiInputFixture : public engine::ui::testing::UiFixture {
 protected:
  UiInputFixture() {
    engine::GameObject* es = scene.CreateObject("EventSystem");
    system = es->AddComponent<engine::ui::EventSystem>();
    module = es->AddComponent<Dovra::HyperCasual::MultiPointerInputModule>();
    engine::GameObject* main = scene.CreateObject("Main");
    receiver = main->AddComponent<PointerReceiver>();
    receiver->pointerState = &pointers;
    receiver->onDown.AddListener([this](int32_t id, engine::Vector2) { downs.push_back(id); });
    receiver->onUp.AddListener([this](int32_t id) { ups.push_back(id); });
    handler = scene.CreateObject("FullScreenInput")->AddComponent<Dovra::FullScreenInputHandler>();
    handler->receiver = main;
    auto* driver = main->AddComponent<PointerTableDriver>();
    driver->state = &pointers;
    driver->handler = handler;
    engine::ui::BuildDemoScreen(scene, demo);
    // The event system takes its module on the first frame and processes from the next one.
    Frame();
  }

  engine::ui::EventSystem* system;
  Dovra::HyperCasual::MultiPointerInputModule* module;
  PointerReceiver* receiver;
  Dovra::FullScreenInputHandler* handler;
  Dovra::PointerState pointers;
  engine::ui::DemoScreen demo;
  std::vector<int32_t> downs, ups;
};

}  // namespace jetflight::testing
