#pragma once
// A rectangle of a texture shown by an Image: a whole picture or one entry of a sprite atlas.
// Templates name sprites by resource path: "UI/coin" is the whole image UI/coin.png,
// "UI/Atlas:coin" is the sprite "coin" of the atlas UI/Atlas.atlas.json (see SpriteAtlas).

#include "engine/core/Json.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Bitmap.h"

#include <memory>
#include <string>

namespace engine::ui {

class Sprite {
 public:
  Sprite(std::shared_ptr<Bitmap> texture, Rect pixelRect, Vector4 border = Vector4(0.0f), std::string name = {});

  // The whole texture as one sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Bitmap> texture, std::string name = {});
  // By resource path as described above; null and an error log if it cannot be found.
  static std::shared_ptr<Sprite> Load(const std::string& path);

  const std::shared_ptr<Bitmap>& texture() const { return texture_; }
  // In texture pixels, y from the bottom.
  const Rect& rect() const { return rect_; }
  Vector2 uvMin() const;
  Vector2 uvMax() const;
  // Left, bottom, right, top edges in pixels that do not stretch in a sliced image.
  Vector4 border() const { return border_; }
  const std::string& name() const { return name_; }
  // The path it was loaded by (written back into templates).
  const std::string& path() const { return path_; }

 private:
  std::shared_ptr<Bitmap> texture_;
  Rect rect_;
  Vector4 border_;
  std::string name_;
  std::string path_;
};

bool ReadValue(const json::Json& j, std::shared_ptr<Sprite>& sprite, json::ReadContext& c);
void WriteValue(json::Json& j, const std::shared_ptr<Sprite>& sprite);

}  // namespace engine::ui
