/*
 * Drives UI input from the frame tick down to the handlers. Enabled event systems form a stack
 * whose top is the current one; its Tick picks one input module and lets it process the pointers.
 * Modules read pointers through input(), find targets with RaycastAll, and report hover changes
 * through HandlePointerExitAndEnter, which keeps the hovered chain in the event data. Selection is
 * held by the event system and changes under a guard against re-entry.
 */
#include "engine/ui/EventSystem.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/ExecuteEvents.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> list;
  return list;
}

// Stands in when no source is set, so input() can return a reference and modules need no null
// check.
class NoInput final : public PointerInputSource {
 public:
  int TouchCount() const override { return 0; }
  Touch GetTouch(int) const override { return {}; }
  bool TouchSupported() const override { return false; }
  bool MousePresent() const override { return false; }
  Vector2 MousePosition() const override { return Vector2(0.0f); }
  bool GetMouseButtonDown(int) const override { return false; }
  bool GetMouseButton(int) const override { return false; }
  bool GetMouseButtonUp(int) const override { return false; }
  Vector2 MouseScrollDelta() const override { return Vector2(0.0f); }
};
}  // namespace

GameObject* BaseEventData::selectedObject() const {
  return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::TickCurrent() {
  if (EventSystem* es = current()) es->Tick();
}

void EventSystem::OnEnable() { Systems().push_back(this); }
// The module is deactivated while this system is still registered. Erasing the entry then makes
// the system enabled before it current again, if this was the last one.
void EventSystem::OnDisable() {
  if (currentModule_) {
    currentModule_->DeactivateModule();
    currentModule_ = nullptr;
  }
  std::erase(Systems(), this);
}

// Keeps the order of GetComponents, which decides in Tick which module wins when several qualify.
std::vector<BaseInputModule*> EventSystem::Modules() const {
  std::vector<BaseInputModule*> out;
  for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
    if (m->IsActiveAndEnabled()) out.push_back(m);
  return out;
}

// The old module is shut down before the new one starts. currentModule_ is assigned last, so
// during ActivateModule currentInputModule() still returns the old module.
void EventSystem::ChangeModule(BaseInputModule* module) {
  if (currentModule_ == module) return;
  if (currentModule_) currentModule_->DeactivateModule();
  if (module) module->ActivateModule();
  currentModule_ = module;
}

void EventSystem::Tick() {
  if (!IsActiveAndEnabled()) return;
  std::vector<BaseInputModule*> modules = Modules();
  // A current module that is no longer among the active ones is dropped first, so the fallback
  // below can choose another.
  if (currentModule_ && std::find(modules.begin(), modules.end(), currentModule_) == modules.end()) {
    currentModule_->DeactivateModule();
    currentModule_ = nullptr;
  }
  for (BaseInputModule* m : modules) m->UpdateModule();
  bool changed = false;
  for (BaseInputModule* m : modules) {
    if (m->IsModuleSupported() && m->ShouldActivateModule()) {
      if (currentModule_ != m) {
        ChangeModule(m);
        changed = true;
      }
      // The search ends at the first willing module even if it is already current; otherwise a
      // later one could take over.
      break;
    }
  }
  // No module asked to be active and none is current: take the first supported one, so that input
  // is still handled.
  if (!currentModule_) {
    for (BaseInputModule* m : modules)
      if (m->IsModuleSupported()) {
        ChangeModule(m);
        changed = true;
        break;
      }
  }
  // A tick that switches modules processes nothing; the new module starts with the next tick.
  if (!changed && currentModule_) currentModule_->Process();
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* eventData) {
  if (selecting_) return;  // a select handler that selects again would recurse
  if (selected_.Get() == go) return;
  selecting_ = true;
  BaseEventData fallback(this);
  BaseEventData& data = eventData ? *eventData : fallback;
  // During OnDeselect the old object is still the selected one; during OnSelect the new one
  // already is. A null object on either side simply has no handlers, so passing null clears the
  // selection.
  ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), data, &IDeselectHandler::OnDeselect);
  selected_ = go;
  ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

// With a pixelDragThreshold of 10, a 320 dpi screen gives 20 pixels. At 160 dpi or less, including
// a reported 0, the scale stays 1.
float EventSystem::DragThreshold() const {
  float dpi = Application::Screen().dpi;
  float scale = dpi > 160.0f ? dpi / 160.0f : 1.0f;
  return static_cast<float>(pixelDragThreshold) * scale;
}

bool EventSystem::isFocused() const { return Application::HasFocus(); }

void EventSystem::RaycastAll(PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  // A copy: a raycaster may disable another while it runs.
  std::vector<BaseRaycaster*> raycasters = BaseRaycaster::All();
  for (BaseRaycaster* r : raycasters)
    if (r->IsActiveAndEnabled()) r->Raycast(data, results);
  // Stable, so hits that compare equal keep the order in which the raycasters added them.
  std::stable_sort(results.begin(), results.end(), RaycastComesFirst);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  return currentModule_ && currentModule_->IsPointerOverGameObject(pointerId);
}

PointerInputSource& BaseInputModule::input() const {
  static NoInput none;
  if (inputOverride) return *inputOverride;
  if (PointerInputSource* s = PointerInputSource::Current()) return *s;
  return none;
}

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
  for (const RaycastResult& r : candidates)
    if (r.gameObject) return r;
  return {};
}

// One object is reused for every call and reset each time, so a caller must not keep its contents
// past the next call.
BaseEventData& BaseInputModule::GetBaseEventData() {
  if (!baseEventData_) baseEventData_ = std::make_unique<BaseEventData>(eventSystem());
  baseEventData_->Reset();
  return *baseEventData_;
}

namespace {
// Climbs from the first object until an ancestor also contains the second. Null means that either
// object is missing or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = a->transform(); t; t = t->Parent())
    if (b->transform()->IsChildOf(t)) return t->gameObject();
  return nullptr;
}
}  // namespace

// Moving from button A to its sibling B under panel P makes P the common root: A gets the exit, B
// the enter, and P hears nothing because the pointer never left it.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  if (!newEnter || !data.pointerEnter) {
    // Walks a copy, since an exit handler may change data.hovered during the loop.
    std::vector<Ref<GameObject>> hovered = data.hovered;
    for (auto& h : hovered)
      if (h) ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data, &IPointerExitHandler::OnPointerExit);
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.Get() == newEnter && newEnter) return;
  GameObject* common = CommonRoot(data.pointerEnter.Get(), newEnter);
  if (GameObject* old = data.pointerEnter.Get()) {
    for (Transform* t = old->transform(); t; t = t->Parent()) {
      if (common && t == common->transform()) break;
      ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), data, &IPointerExitHandler::OnPointerExit);
      std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.Get() == t->gameObject(); });
    }
  }
  data.pointerEnter = newEnter;
  // Enters go from the new object upwards, stopping below the common root. Without one they reach
  // the top of the hierarchy, and each object is recorded for a later exit.
  for (Transform* t = newEnter->transform(); t; t = t->Parent()) {
    if (common && t == common->transform()) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(t->gameObject());
  }
}

}  // namespace engine::ui
