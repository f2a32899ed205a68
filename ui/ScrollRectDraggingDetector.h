#pragma once
// Tells whether a scroll view is being dragged by the primary pointer (the skin lists keep a
// tap that ends a drag from buying a skin). Sits on the scroll view's object, so it hears the
// same begin-drag and end-drag events.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectDraggingDetector : public engine::Component,
                                   public engine::ui::IBeginDragHandler,
                                   public engine::ui::IEndDragHandler {
 public:
  std::string TypeName() const override { return "ScrollRectDraggingDetector"; }

  engine::Ref<engine::ui::ScrollRect> target;
  bool Dragging() const { return dragging_; }

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnDisable() override { dragging_ = false; }

  template <class V>
  void Reflect(V& v) {
    v("target", target);
  }

 private:
  bool dragging_ = false;
};
