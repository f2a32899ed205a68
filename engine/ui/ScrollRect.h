#pragma once
// A view that moves its content inside its viewport: dragged by the primary pointer, scrolled by
// the wheel, gliding on with inertia after a drag and pulled back elastically (or clamped) when
// the content is past its edges. Content positions are its anchoredPosition; normalized
// positions run 0..1 over the range the content can move (0 left or bottom).

#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  std::string TypeName() const override { return "ScrollRect"; }

  Ref<RectTransform> content;
  // Null: this object's rect.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  // Share of the velocity left after one second.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  UiEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  void StopMovement() { velocity_ = Vector2(0.0f); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("scrollSensitivity", scrollSensitivity);
  }

  // Advances inertia and elasticity by `deltaTime` (LateUpdate passes the unscaled frame time).
  void Step(float deltaTime);

 private:
  RectTransform* ViewRect() const;
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  bool LocalPoint(Vector2 screen, Vector2& local) const;
  static float RubberDelta(float overStretching, float viewSize);

  Rect viewBounds_, contentBounds_;
  Vector2 velocity_{0.0f};
  bool dragging_ = false;
  Vector2 pointerStartLocal_{0.0f}, contentStartPosition_{0.0f}, prevPosition_{0.0f};
  bool hasPrev_ = false;
};

}  // namespace engine::ui
