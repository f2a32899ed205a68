#pragma once
// A bitmap on the CPU side that UI meshes sample: sprite sheets (RGBA) and font atlases (alpha).
// The drawing layer uploads it and uploads again when Version() grows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class Texture {
 public:
  enum class Format { Rgba8, Alpha8 };

  Texture(int width, int height, Format format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }
  int BytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
  // Rows bottom-up (row 0 is the bottom of the image, as GL samples it).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  uint64_t Version() const { return version_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // A PNG (or other stb_image format) under the resource root, by resource path without the
  // extension; cached while anyone holds it. Null and an error naming the file if it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& resourcePath);
  // Decodes an image file; null and `error` set on failure.
  static std::shared_ptr<Texture> Decode(const std::string& file, std::string& error);
  // A 1x1 white texture, for images without a sprite.
  static const std::shared_ptr<Texture>& White();

 private:
  int width_, height_;
  Format format_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  std::string name_;
};

}  // namespace engine::ui
