#pragma once
// Hits the graphics of the canvas it sits on: those that are raycast targets, active, inside
// their masks and not under a group that lets raycasts through, topmost (drawn last) first.
// It uses the canvas layout of the current frame (laid out by the first raycast of the frame).

#include "engine/ui/BaseRaycaster.h"

namespace engine::ui {

class Canvas;

class GraphicRaycaster final : public BaseRaycaster {
 public:
  std::string TypeName() const override { return "GraphicRaycaster"; }
  void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;

  template <class V>
  void Reflect(V&) {}

 private:
  Canvas* canvas() const;
};

}  // namespace engine::ui
