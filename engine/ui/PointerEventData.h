#pragma once
// Records that the event system hands to handlers: the hit of one raycast and the state of one
// pointer (a finger or a mouse button) across press, drag and release.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

class BaseRaycaster;
class EventSystem;

struct RaycastResult {
  Ref<GameObject> gameObject;
  BaseRaycaster* module = nullptr;
  float distance = 0;
  float index = 0;
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition{0.0f};
  Vector3 worldNormal{0.0f};
  Vector2 screenPosition{0.0f};
  int displayIndex = 0;

  bool IsValid() const { return gameObject && module != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

// What every event carries; a handler may mark it used to stop others from acting on it.
class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system) : eventSystem_(system) {}
  virtual ~BaseEventData() = default;
  EventSystem* eventSystem() const { return eventSystem_; }
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  GameObject* selectedObject() const;

 private:
  EventSystem* eventSystem_;
  bool used_ = false;
};

class PointerEventData final : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  explicit PointerEventData(EventSystem* system) : BaseEventData(system) {}

  // Mouse pointers have ids -1 (left), -2 (right), -3 (middle); touches their finger id.
  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position{0.0f};
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};
  Vector2 scrollDelta{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  Ref<GameObject> lastPress;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;  // unscaled seconds

  GameObject* pointerPress() const { return pointerPress_.Get(); }
  // Remembers the previous pressed object, for click counting.
  void SetPointerPress(GameObject* go) {
    if (pointerPress_.Get() != go) {
      lastPress = pointerPress_;
      pointerPress_ = go;
    }
  }
  bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }
  bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.0f; }

 private:
  Ref<GameObject> pointerPress_;
};

}  // namespace engine::ui
