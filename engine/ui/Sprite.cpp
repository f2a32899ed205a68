/*
 * Builds sprites from whole images or atlas entries and converts them to and from JSON by resource
 * path. Load stamps the requested path on the sprite, and WriteValue emits that path so ReadValue
 * can load the same one again.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

Sprite::Sprite(std::shared_ptr<Bitmap> texture, Rect pixelRect, Vector4 border, std::string name)
    : texture_(std::move(texture)), rect_(pixelRect), border_(border), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Bitmap> texture, std::string name) {
  if (!texture) return nullptr;
  Rect r{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return std::make_shared<Sprite>(std::move(texture), r, Vector4(0.0f), std::move(name));
}

// Texture coordinates are fractions of the bitmap's size: x 64 in a 256-wide texture gives 0.25.
// The texture must not be null.
Vector2 Sprite::uvMin() const {
  return {rect_.xMin() / texture_->Width(), rect_.yMin() / texture_->Height()};
}
Vector2 Sprite::uvMax() const {
  return {rect_.xMax() / texture_->Width(), rect_.yMax() / texture_->Height()};
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  std::shared_ptr<Sprite> sprite;
  // Splits at the first colon; later ones stay in the sprite's name.
  if (auto colon = path.find(':'); colon != std::string::npos) {
    std::string atlasPath = path.substr(0, colon), name = path.substr(colon + 1);
    auto atlas = Assets::Load<SpriteAtlas>(atlasPath);
    if (!atlas) return nullptr;
    sprite = atlas->GetSprite(name);
    if (!sprite) {
      Log::Error("Sprite: atlas \"{}\" has no sprite \"{}\"", atlasPath, name);
      return nullptr;
    }
    // A copy, so that the path travels with it without changing the atlas' own entry.
    sprite = std::make_shared<Sprite>(*sprite);
  } else {
    sprite = FromTexture(Bitmap::Load(path), path);
    if (!sprite) return nullptr;
  }
  sprite->path_ = path;
  return sprite;
}

// JSON null and an empty string both clear the sprite and count as success. A failed load also
// leaves it null, but reports an error.
bool ReadValue(const json::Json& j, std::shared_ptr<Sprite>& sprite, json::ReadContext& c) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    sprite = nullptr;
    return true;
  }
  if (!j.is_string()) return c.Fail("expected a sprite path (\"UI/coin\" or \"UI/Atlas:coin\")");
  sprite = Sprite::Load(j.get<std::string>());
  if (!sprite) return c.Fail("cannot load sprite \"" + j.get<std::string>() + "\"");
  return true;
}

void WriteValue(json::Json& j, const std::shared_ptr<Sprite>& sprite) {
  j = sprite ? json::Json(sprite->path()) : json::Json(nullptr);
}

}  // namespace engine::ui
