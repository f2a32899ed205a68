#pragma once
// A bitmap on the CPU side that UI meshes sample: sprite sheets (RGBA) and font atlases (alpha).
// The drawing layer uploads it and uploads again when Version() grows.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class Bitmap {
 public:
  enum class Format { Rgba8, Alpha8 };

  Bitmap(int width, int height, Format format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }
  int BytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
  // Rows bottom-up (row 0 is the bottom of the image, as GL samples it).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // For changes anywhere in the bitmap.
  std::vector<uint8_t>& MutablePixels() {
    MarkRowsChanged(0, height_);
    return pixels_;
  }
  // For changes within rows [y0, y1): the drawing layer then uploads only those rows.
  std::vector<uint8_t>& MutableRows(int y0, int y1) {
    MarkRowsChanged(y0, y1);
    return pixels_;
  }
  // The rows changed since the last call (empty range if none), for the one uploader.
  std::pair<int, int> TakeChangedRows() {
    auto r = std::pair{changedFrom_, changedTo_};
    changedFrom_ = changedTo_ = 0;
    return r;
  }
  uint64_t Version() const { return version_; }
  // Unique for the life of the process (GPU copies are keyed by it, not by address).
  uint64_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // A PNG (or other stb_image format) under the resource root, by resource path without the
  // extension; cached while anyone holds it. Null and an error naming the file if it cannot be read.
  static std::shared_ptr<Bitmap> Load(const std::string& resourcePath);
  // Decodes an image file; null and `error` set on failure.
  static std::shared_ptr<Bitmap> Decode(const std::string& file, std::string& error);
  // A 1x1 white texture, for images without a sprite.
  static const std::shared_ptr<Bitmap>& White();

 private:
  int width_, height_;
  Format format_;
  std::vector<uint8_t> pixels_;
  void MarkRowsChanged(int y0, int y1) {
    ++version_;
    if (changedFrom_ == changedTo_) {
      changedFrom_ = y0;
      changedTo_ = y1;
    } else {
      changedFrom_ = std::min(changedFrom_, y0);
      changedTo_ = std::max(changedTo_, y1);
    }
  }
  uint64_t version_ = 1;
  int changedFrom_ = 0, changedTo_ = 0;
  uint64_t id_;
  std::string name_;
};

}  // namespace engine::ui
