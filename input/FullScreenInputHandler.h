#pragma once
// A raycaster that makes the whole screen one hit target: every pointer the event system
// processes inside the screen hits `receiver`, so presses anywhere reach the receiver's pointer
// handlers. It also remembers which pointers were reported this frame and where; the game
// controller calls ManualLateUpdate after the frame's updates to forget the ones that were not.
//
// Its hits rank below every canvas (it answers the lowest sort priorities), so buttons over the
// play area still get their presses.
//
// `attachedCamera` is the transform of the game camera: its position and forward direction place
// the reported hit.

#include "engine/ui/BaseRaycaster.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Dovra {

class FullScreenInputHandler : public engine::ui::BaseRaycaster {
 public:
  struct Pointer {
    engine::Vector2 ScreenPosition{0.0f};
    int32_t Id = 0;
    int32_t FrameCount = 0;
  };

  std::string TypeName() const override { return "FullScreenInputHandler"; }

  engine::Ref<engine::Transform> attachedCamera;
  engine::Ref<engine::GameObject> receiver;
  float distanceFromCamera = 10;

  engine::Vector2 ScreenPosition{0.0f};
  engine::Vector2 NormalizedScreenPosition() const { return NormalizePointer(ScreenPosition); }
  engine::Transform* eventCamera() const { return attachedCamera.Get(); }

  void Raycast(engine::ui::PointerEventData& eventData, std::vector<engine::ui::RaycastResult>& resultAppendList) override;

  // The records in the order they were first reported.
  const std::vector<Pointer*>& GetPointers() const { return order_; }
  const Pointer* GetPointer(int32_t id) const;
  void ManualLateUpdate();

  // Divides by the shorter side of the current screen (the height only when strictly shorter).
  static engine::Vector2 NormalizePointer(engine::Vector2 screenPosition);

  template <class V>
  void Reflect(V& v) {
    v("attachedCamera", attachedCamera);
    v("receiver", receiver);
    v("distanceFromCamera", distanceFromCamera);
  }

 private:
  std::unordered_map<int32_t, std::unique_ptr<Pointer>> pointers_;
  std::vector<Pointer*> order_;
};

}  // namespace Dovra
