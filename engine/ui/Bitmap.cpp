/*
 * Creates pixel buffers, either blank or decoded from image files, and shares loaded ones by
 * resource path. Load checks its cache, then the path, then tries the known extensions and leaves
 * the reading to Decode, which reports failure through its error string.
 */
#include "engine/ui/Bitmap.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <stb_image.h>

#include <cstring>
#include "engine/platform/FileSystem.h"
#include <map>

namespace engine::ui {

Bitmap::Bitmap(int width, int height, Format format)
    : width_(width), height_(height), format_(format),
      pixels_(static_cast<size_t>(width) * height * (format == Format::Rgba8 ? 4 : 1), 0) {
  static uint64_t next = 0;
  id_ = ++next;
}

std::shared_ptr<Bitmap> Bitmap::Decode(const std::string& file, std::string& error) {
  int w = 0, h = 0, n = 0;
  // Image files store the top row first, and the flip puts the bottom row at index 0 as Pixels()
  // promises. The setting is global to stb_image.
  stbi_set_flip_vertically_on_load(1);
  // The final 4 forces RGBA output whatever the file holds, which is why the copy below can assume
  // four bytes per pixel.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
    return nullptr;
  }
  auto t = std::make_shared<Bitmap>(w, h, Format::Rgba8);
  std::memcpy(t->pixels_.data(), data, static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  t->SetName(file);
  return t;
}

std::shared_ptr<Bitmap> Bitmap::Load(const std::string& resourcePath) {
  // Weak references let a bitmap die with its last user; the expired entry stays until the next
  // load of that path replaces it. Failures are not cached, so each call tries again.
  static std::map<std::string, std::weak_ptr<Bitmap>> cache;
  if (auto it = cache.find(resourcePath); it != cache.end())
    if (auto t = it->second.lock()) return t;
  if (!Assets::IsSafePath(resourcePath)) {
    Log::Error("Bitmap: refused resource path \"{}\"", resourcePath);
    return nullptr;
  }
  std::string error = "no such file";
  // The first extension that exists decides: an unreadable .png ends the load even if a .jpg lies
  // beside it.
  for (const char* ext : {".png", ".jpg", ".tga"}) {
    std::string file = Assets::Root() + "/" + resourcePath + ext;
    if (!FileSystem::Exists(file)) continue;
    if (auto t = Decode(file, error)) {
      t->SetName(resourcePath);
      cache[resourcePath] = t;
      return t;
    }
    Log::Error("Bitmap: cannot read {}: {}", file, error);
    return nullptr;
  }
  Log::Error("Bitmap: cannot load \"{}\" from {}: {}", resourcePath, Assets::Root(), error);
  return nullptr;
}

const std::shared_ptr<Bitmap>& Bitmap::White() {
  static const std::shared_ptr<Bitmap> white = [] {
    auto t = std::make_shared<Bitmap>(1, 1, Format::Rgba8);
    std::memset(t->pixels_.data(), 255, 4);
    t->SetName("White");
    return t;
  }();
  return white;
}

}  // namespace engine::ui
