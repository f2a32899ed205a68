#pragma once
// An RGBA8 image in sRGB, loaded from PNG (or JPEG/TGA/BMP) with stb_image, or made in code.
// Rows are stored top first, as image files hold them; the renderer uploads them flipped.

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture final : public Asset {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba);
  std::string TypeName() const override { return "Texture"; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint64_t Id() const { return id_; }

  // Decodes an image file's bytes; null and `error` set when it is not an image stb_image reads.
  static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, std::string& error);
  // Registers the loaders for ".png", ".jpg" and ".tga" with Assets.
  static void RegisterLoaders();

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
};

}  // namespace engine
