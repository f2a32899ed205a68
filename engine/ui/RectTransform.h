#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// A RectTransform is a component beside the object's Transform (which the scene owns and every
// object has), not a replacement for it: the Transform keeps the hierarchy, rotation and scale,
// and the RectTransform writes the x and y of the Transform's local position from its anchors,
// so that world positions, hierarchy walks and everything else that reads the Transform stay
// right. The write happens lazily (any geometric query on the rect first brings it and its
// ancestors up to date) and for a whole canvas in Canvas::UpdateLayout(), which the event system
// and the draw list call before they look at positions.
//
// Anchors are fractions of the parent's rectangle; the element's pivot sits at the anchor point
// (anchors interpolated by the pivot) plus anchoredPosition, and its size is the anchors' span
// plus sizeDelta. An element under an object without a RectTransform is laid out in a zero-size
// parent rectangle at its parent's origin (the canvas root is such an element).

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

#include <array>
#include <vector>

namespace engine::ui {

class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class RectMask2D;

// The UI-relevant components of one object, found once and kept until the object's components
// change (the layout and draw passes ask for them every frame; type tests are not free).
struct UiParts {
  template <class T>
  struct Part {
    Component* component;
    T* part;
    bool enabled() const { return component->enabled(); }
  };
  std::vector<Part<ILayoutElement>> elements;
  std::vector<Part<ILayoutController>> controllers;  // self-controllers first
  std::vector<Graphic*> graphics;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
};

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  std::string TypeName() const override { return "RectTransform"; }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 mn, Vector2 mx) { anchorMin_ = mn; anchorMax_ = mx; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  // Distances of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Stretches the element over the whole parent rectangle with the given insets.
  void Stretch(Vector2 insetMin = Vector2(0.0f), Vector2 insetMax = Vector2(0.0f));

  // The rectangle in its own local space (the pivot at the origin).
  Rect rect() const;
  Vector2 Size() const;
  // Sets the size along one axis as the layout sees it, whatever the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one edge of its parent at `inset` from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in world space (screen pixels under a screen-space canvas): lower-left, upper-left,
  // upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The element's world rectangle, ignoring rotation (the bounds of its corners).
  Rect WorldRect() const;
  // A world (screen) point in the rect's local space; false if the plane is seen edge-on.
  bool WorldToLocal(Vector2 worldPoint, Vector2& local) const;
  bool ContainsWorldPoint(Vector2 worldPoint) const;

  // Writes the layout into the Transform (ancestors first).
  void SyncTransform() const;
  // The same when the parent is known to be up to date: its rect (null: no RectTransform parent).
  void SyncTransformInParent(const Rect* parentRect) const;
  // The parent's RectTransform, or null.
  RectTransform* ParentRect() const;
  // The RectTransform of an object, or null.
  static RectTransform* Of(const GameObject* go);
  const UiParts& Parts() const;

  template <class V>
  void Reflect(V& v) {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
  }

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable UiParts parts_;
  mutable std::vector<const void*> partsKey_;  // component handles the parts were found from
  mutable std::vector<Ref<Component>> partsHold_;  // keeps those handles from being reused
};

// The RectTransform of the object, added if it has none.
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace engine::ui
