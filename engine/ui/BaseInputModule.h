#pragma once
// The base of input modules: components on the event system's object that turn input into UI
// events. The event system calls UpdateModule on every module each frame and Process on the
// active one.

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInputSource.h"

#include <memory>
#include <vector>

namespace engine::ui {

class EventSystem;

class BaseInputModule : public Component {
 public:
  // The input read by this module; null uses PointerInputSource::Current() (and no input at all
  // when the host has set none).
  PointerInputSource* inputOverride = nullptr;
  PointerInputSource& input() const;

  virtual void Process() = 0;
  virtual bool IsModuleSupported() const { return true; }
  virtual bool ShouldActivateModule() const { return enabled() && gameObject()->ActiveInHierarchy(); }
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  virtual void UpdateModule() {}
  virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }

  EventSystem* eventSystem() const;

 protected:
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
  // Sends exit to the objects the pointer left and enter to those it reached, up to their
  // common ancestor.
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  BaseEventData& GetBaseEventData();
  std::vector<RaycastResult> raycastResultCache_;

 private:
  std::unique_ptr<BaseEventData> baseEventData_;
};

}  // namespace engine::ui
