/*
 * Turns encoded image files into textures: the loader reads the whole file, Decode expands it to
 * RGBA through stb_image, and the constructor takes over the pixels and draws a new id from an
 * atomic counter.
 */
#include "engine/render/Texture.h"

#include "engine/assets/Assets.h"

#include <atomic>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
  // stb_image takes the length as an int, so the limit must be checked before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the file is empty or too large";
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 forces four channels; channels receives the file's own count, so the size below
  // must not use it.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    error = std::string("not a readable image: ") + stbi_failure_reason();
    return nullptr;
  }
  // Copied so that stb_image's buffer can be released at once.
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(pixels));
}

void Texture::RegisterLoaders() {
  auto loader = [](const std::string& file, const std::string&, std::string& error) -> std::shared_ptr<Asset> {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = "cannot read the file";
      return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, error);
  };
  // One loader serves all three, as stb_image recognises the format from the bytes.
  for (const char* ext : {".png", ".jpg", ".tga"}) Assets::RegisterLoader(ext, loader);
}

}  // namespace engine
