#pragma once
// Asset fields in records and templates: a resource path string ("Meshes/Coin") read into a
// std::shared_ptr of the asset type, loaded through Assets. null or "" reads as no asset.

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"

#include <type_traits>

namespace engine {

template <class T>
  requires std::is_base_of_v<Asset, T>
bool ReadValue(const json::Json& j, std::shared_ptr<T>& asset, json::ReadContext& c) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    asset = nullptr;
    return true;
  }
  if (!j.is_string()) return c.Fail("expected a resource path");
  std::string path = j.get<std::string>();
  auto loaded = Assets::Load<T>(path);
  if (!loaded) return c.Fail("cannot load asset \"" + path + "\"");
  asset = std::move(loaded);
  return true;
}

template <class T>
  requires std::is_base_of_v<Asset, T>
void WriteValue(json::Json& j, const std::shared_ptr<T>& asset) {
  j = asset ? json::Json(asset->ResourcePath()) : json::Json(nullptr);
}

}  // namespace engine
