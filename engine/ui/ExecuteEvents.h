#pragma once
// Delivery of an event to the handlers on an object, or to the first object up the hierarchy
// that has one. Only components that are active and enabled receive events.

#include "engine/ui/EventHandlers.h"

#include <functional>
#include <vector>

namespace engine::ui {

namespace ExecuteEvents {

template <class Handler>
std::vector<Handler*> Handlers(GameObject* go) {
  std::vector<Handler*> out;
  if (!go || !go->ActiveInHierarchy()) return out;
  for (auto& c : go->Components())
    if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->enabled()) out.push_back(h);
  return out;
}

template <class Handler>
bool CanHandle(GameObject* go) {
  return !Handlers<Handler>(go).empty();
}

// Calls `call` on every handler of the object; true if there was at least one. The list is
// taken first so that a handler that adds or removes components does not disturb the walk.
template <class Handler, class Data>
bool Execute(GameObject* go, Data& data, void (Handler::*method)(Data&)) {
  std::vector<Handler*> handlers = Handlers<Handler>(go);
  if (handlers.empty()) return false;
  std::vector<Ref<Component>> alive;
  for (Handler* h : handlers) alive.emplace_back(dynamic_cast<Component*>(h));
  for (size_t i = 0; i < handlers.size(); ++i)
    if (alive[i] && alive[i]->IsActiveAndEnabled()) (handlers[i]->*method)(data);
  return true;
}

// The object itself or the nearest ancestor that handles the event, or null.
template <class Handler>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent())
    if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Sends the event to the first object up from `root` that handles it; returns that object or null.
template <class Handler, class Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
  GameObject* target = GetEventHandler<Handler>(root);
  if (target) Execute(target, data, method);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace engine::ui
