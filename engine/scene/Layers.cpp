/*
 * Maps layer names to indices 0 to 31 through one shared table, in which an empty string marks a
 * free slot. Define adds names to it and the other functions only read it.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Log.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  // Built on first use, so it is ready even for calls made during static initialization.
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& n = Names();
  for (int i = 0; i < kCount; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

int Layers::Define(std::string_view name) {
  int existing = NameToLayer(name);
  if (existing >= 0) return existing;
  auto& n = Names();
  // New names start at 8, so slots 3, 6 and 7 stay unnamed; the first new name gets 8, the next 9.
  for (int i = 8; i < kCount; ++i) {
    if (n[static_cast<size_t>(i)].empty()) {
      n[static_cast<size_t>(i)] = std::string(name);
      return i;
    }
  }
  Log::Error("Layers: no free layer for \"{}\"", name);
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
  unsigned m = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // Unknown names add no bit. "Water" and "UI" give 16 | 32 = 48.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace engine
