#pragma once
// The 32 named layers. The usual first ones are fixed; any other name gets the next free index the
// first time it is used (templates name layers, never numbers), so no list has to be kept in sync.

#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 for a name never defined.
  static int NameToLayer(std::string_view name);
  // Defines the name if it is new; -1 if all 32 layers are taken.
  static int Define(std::string_view name);
  static std::string LayerToName(int layer);
  static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
