#pragma once
// The base of input modules that work with pointers: one PointerEventData per pointer id
// (touches by finger id, the mouse's three buttons as -1, -2 and -3), filled from the input and
// this frame's raycast, and the shared move (enter/exit) and drag handling. A derived module
// decides the order of the passes and the press and release rules.

#include "engine/ui/BaseInputModule.h"

#include <map>

namespace engine::ui {

class PointerInputModule : public BaseInputModule {
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  struct ButtonState {
    PointerEventData::InputButton button = PointerEventData::InputButton::Left;
    PointerEventData* data = nullptr;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
  };
  struct MouseState {
    ButtonState buttons[3];
    const ButtonState& Get(PointerEventData::InputButton b) const { return buttons[static_cast<int>(b)]; }
  };

  bool IsPointerOverGameObject(int pointerId) const override;
  const std::map<int, std::shared_ptr<PointerEventData>>& PointerData() const { return pointerData_; }

 protected:
  // True if the record was created by this call.
  bool GetPointerData(int id, PointerEventData*& data, bool create);
  void RemovePointerData(PointerEventData* data);
  PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
  const MouseState& GetMousePointerEventData();
  virtual void ProcessMove(PointerEventData& data);
  virtual void ProcessDrag(PointerEventData& data);
  static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
  // Sends exit for every pointer, forgets all records and clears the selection.
  void ClearSelection();
  void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);

  // Shared so that a module may keep the record it handled last after the pointer is gone.
  std::map<int, std::shared_ptr<PointerEventData>> pointerData_;
  std::shared_ptr<PointerEventData> SharedPointerData(const PointerEventData* data) const;

 private:
  MouseState mouseState_;
};

}  // namespace engine::ui
