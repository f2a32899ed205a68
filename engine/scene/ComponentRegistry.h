#pragma once
// Component types by name, with their fields, so that templates can create and fill them without
// per-template code. A component type lists its fields once, as a plain record does (see
// engine/core/Json.h), calling its base's Reflect first:
//
//   class Gate : public Component {
//    public:
//     float speed = 10;
//     Ref<Transform> arch;
//     template <class V> void Reflect(V& v) { v("speed", speed); v("arch", arch); }
//   };
//   registry.Add<Gate>("Gate");
//
// Each module registers its types in one function (RegisterPhysicsTypes, ...) that the host calls
// at start-up; static registrars would be dropped by the linker from static libraries.
//
// Constructors and destructors of components must have no side effects on engine systems: a
// template is checked by building it once in a scene that never wakes it. Register with systems in
// Awake/OnEnable and leave them in OnDisable/OnDestroy.

#include "engine/core/Json.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class ComponentRegistry {
 public:
  struct Type {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(Component&, const json::Json&, json::ReadContext&)> read;
    std::function<void(const Component&, json::Json&)> write;
  };

  static ComponentRegistry& Instance();

  template <class T>
  void Add(std::string name) {
    Type t;
    t.name = name;
    t.create = [] { return std::make_unique<T>(); };
    t.read = [](Component& c, const json::Json& j, json::ReadContext& ctx) {
      return json::ReadValue(j, static_cast<T&>(c), ctx);
    };
    t.write = [](const Component& c, json::Json& j) { json::WriteValue(j, static_cast<const T&>(c)); };
    names_[std::type_index(typeid(T))] = name;
    types_[std::move(name)] = std::move(t);
  }

  const Type* Find(std::string_view name) const;
  // The registered name of a C++ type, or null.
  const std::string* NameOf(const std::type_info& type) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Type, std::less<>> types_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
