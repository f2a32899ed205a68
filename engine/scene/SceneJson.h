#pragma once
// Reading object and component references from JSON: {"ref": "Body/Chest"} names an object by its
// path from the root of the template being read ("" or "." is the root itself); a Ref to a
// component type takes the first component of that type on the named object, or the one named by
// "component". null reads as no reference. Only readers that know a tree of objects can resolve
// paths: they derive from ObjectReadContext.

#include "engine/core/Json.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace engine {

class ObjectReadContext : public json::ReadContext {
 public:
  // The object at `path` from the current template root, or null.
  virtual GameObject* ResolvePath(const std::string& path) = 0;
};

template <class T>
bool ReadValue(const json::Json& j, Ref<T>& ref, json::ReadContext& c) {
  if (j.is_null()) {
    ref = nullptr;
    return true;
  }
  auto* ctx = dynamic_cast<ObjectReadContext*>(&c);
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    return c.Fail("expected a reference {\"ref\": \"path\"} or null");
  if (!ctx) return c.Fail("object references can only be read inside a template");
  std::string path = j["ref"].get<std::string>();
  GameObject* target = ctx->ResolvePath(path);
  if (!target) return c.Fail("no object at path \"" + path + "\"");
  if constexpr (std::is_same_v<T, GameObject>) {
    ref = target;
  } else {
    T* found = nullptr;
    if (auto it = j.find("component"); it != j.end() && it->is_string()) {
      std::string type = it->template get<std::string>();
      for (auto& comp : target->Components())
        if (comp->TypeName() == type) found = dynamic_cast<T*>(comp.get());
      if (!found) return c.Fail("object \"" + path + "\" has no component " + type + " of the field's type");
    } else {
      found = target->GetComponent<T>();
      if (!found) return c.Fail("object \"" + path + "\" has no component of the field's type");
    }
    ref = found;
  }
  return true;
}

// References are written as null: a live object tree is never saved back into a template.
template <class T>
void WriteValue(json::Json& j, const Ref<T>&) {
  j = nullptr;
}

}  // namespace engine
