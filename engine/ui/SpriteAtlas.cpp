/*
 * Reads an atlas description from JSON into named sprites that share one texture. Parse stops at
 * the first bad entry and returns null with a message in `error`, so a partly filled atlas never
 * reaches the caller.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/assets/Assets.h"
#include "engine/platform/FileSystem.h"
#include "engine/core/Log.h"

namespace engine::ui {

// Hands out the atlas's own shared entry, so changing it would affect its other users; an unknown
// name gives null.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, std::string& error) {
  // Exceptions are turned off, so malformed text yields a discarded value, tested next.
  json::Json root = json::Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  if (!root.contains("texture") || !root["texture"].is_string()) {
    error = "key 'texture': expected the image's resource path";
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->texture_ = Bitmap::Load(root["texture"].get<std::string>());
  if (!atlas->texture_) {
    error = "cannot load texture \"" + root["texture"].get<std::string>() + "\"";
    return nullptr;
  }
  // A missing list means an atlas without sprites. The const reference keeps the conditional's
  // temporary alive.
  const json::Json& list = root.contains("sprites") ? root["sprites"] : json::Json::array();
  if (!list.is_array()) {
    error = "key 'sprites': expected an array";
    return nullptr;
  }
  const float texW = static_cast<float>(atlas->texture_->Width());
  const float texH = static_cast<float>(atlas->texture_->Height());
  for (size_t i = 0; i < list.size(); ++i) {
    const json::Json& e = list[i];
    auto num = [&](const char* key, float& out) {
      if (!e.contains(key) || !e[key].is_number()) return false;
      out = e[key].get<float>();
      return true;
    };
    float x, y, w, h;
    // The object test comes first, and x, y, w and h are uninitialized until every num call has
    // succeeded.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !num("x", x) || !num("y", y) ||
        !num("width", w) || !num("height", h)) {
      error = "sprite " + std::to_string(i) + ": expected name, x, y, width and height";
      return nullptr;
    }
    // Checked in image coordinates, before the flip below; touching the edge is allowed. In a
    // 256-high texture, y 10 with height 20 passes and is stored with y 226.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texW || y + h > texH) {
      error = "sprite \"" + e["name"].get<std::string>() + "\": rectangle outside the texture";
      return nullptr;
    }
    Vector4 border(0.0f);
    if (e.contains("border")) {
      const json::Json& b = e["border"];
      if (!b.is_array() || b.size() != 4) {
        error = "sprite \"" + e["name"].get<std::string>() + "\": border must be [left, bottom, right, top]";
        return nullptr;
      }
      // An edge that is not a number counts as 0 instead of failing the atlas.
      for (int k = 0; k < 4; ++k) border[k] = b[static_cast<size_t>(k)].is_number() ? b[static_cast<size_t>(k)].get<float>() : 0.0f;
    }
    std::string name = e["name"].get<std::string>();
    // Image rows count from the top, texture rows from the bottom.
    Rect r{x, texH - y - h, w, h};
    // A repeated name replaces the earlier sprite.
    atlas->sprites_[name] = std::make_shared<Sprite>(atlas->texture_, r, border, name);
  }
  return atlas;
}

// The lambda spells out its return type because it returns both nullptr and Parse's SpriteAtlas
// pointer, which converts to the base Asset.
void SpriteAtlas::RegisterLoader() {
  Assets::RegisterLoader(".atlas.json", [](const std::string& file, const std::string&, std::string& error)
                                            -> std::shared_ptr<engine::Asset> {
    std::string text;
    if (!FileSystem::ReadText(file, text)) {
      error = "cannot read the file";
      return nullptr;
    }
    return Parse(text, error);
  });
}

}  // namespace engine::ui
