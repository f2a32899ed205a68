#pragma once
// Routes pointer input to UI elements. Each frame (Tick, run by the frame loop's UI-events
// stage) it lets every input module on its object update, makes the first supported module
// that wants to be active the current one, and has that module process the pointers. It keeps
// the selection and answers raycasts over all registered raycasters.
//
// The drag threshold is pixelDragThreshold at 160 dpi and grows with the screen's dpi, so a drag
// starts after the same physical distance on every phone.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine::ui {

class BaseInputModule;

class EventSystem final : public Component {
 public:
  std::string TypeName() const override { return "EventSystem"; }

  Ref<GameObject> firstSelectedGameObject;
  int pixelDragThreshold = 10;

  // The most recently enabled event system, or null.
  static EventSystem* current();
  // Runs Tick on the current event system, if any (the frame loop's hook).
  static void TickCurrent();

  void Tick();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  bool alreadySelecting() const { return selecting_; }
  // Sends deselect to the old selection and select to the new one.
  void SetSelectedGameObject(GameObject* go, BaseEventData* eventData = nullptr);
  // Drag threshold in screen pixels for the current screen.
  float DragThreshold() const;
  bool isFocused() const;

  // Every registered raycaster's hits for the event's position, in priority order.
  void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  BaseInputModule* currentInputModule() const { return currentModule_; }
  // True if the pointer (by id; -1 the mouse) is over an object found by a raycast.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("firstSelectedGameObject", firstSelectedGameObject);
    v("pixelDragThreshold", pixelDragThreshold);
  }

 private:
  std::vector<BaseInputModule*> Modules() const;
  void ChangeModule(BaseInputModule* module);
  Ref<GameObject> selected_;
  bool selecting_ = false;
  BaseInputModule* currentModule_ = nullptr;
};

}  // namespace engine::ui
