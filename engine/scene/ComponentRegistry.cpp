/*
 * Holds the process-wide table of component types, searched by registered name or by C++ type,
 * with null for an unknown one.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  // The pointer survives later additions, because std::map does not move its elements.
  return it == types_.end() ? nullptr : &it->second;
}

const std::string* ComponentRegistry::NameOf(const std::type_info& type) const {
  auto it = names_.find(std::type_index(type));
  return it == names_.end() ? nullptr : &it->second;
}

// Names come out sorted, in the map's order.
std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, t] : types_) out.push_back(name);
  return out;
}

}  // namespace engine
