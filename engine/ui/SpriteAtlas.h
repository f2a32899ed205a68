#pragma once
// Many sprites on one texture, so that a view draws in few batches. Stored as
// "<path>.atlas.json" beside its image:
//   {"texture": "UI/Atlas", "sprites": [{"name": "coin", "x": 0, "y": 0, "width": 64, "height": 64,
//     "border": [0, 0, 0, 0]}]}
// Sprite coordinates are in pixels from the image's top-left corner, as image tools show them.

#include "engine/assets/Asset.h"
#include "engine/ui/Sprite.h"

#include <map>

namespace engine::ui {

class SpriteAtlas final : public engine::Asset {
 public:
  std::string TypeName() const override { return "SpriteAtlas"; }

  std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
  size_t SpriteCount() const { return sprites_.size(); }
  const std::shared_ptr<Bitmap>& texture() const { return texture_; }

  // Parses an atlas description; on failure null and `error` set (naming the entry at fault).
  static std::shared_ptr<SpriteAtlas> Parse(const std::string& text, std::string& error);
  // Registers the ".atlas.json" loader with Assets.
  static void RegisterLoader();

 private:
  std::shared_ptr<Bitmap> texture_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine::ui
