/*
 * Checks the buffer against the image size and writes it as a four-channel PNG; either failure is
 * logged and returns false.
 */
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
  // A larger buffer passes: 2x2 needs at least 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("screenshot {}: no image to write", file);
    return false;
  }
  // The last argument is the row stride: rows are packed without padding.
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("screenshot {}: cannot write the file", file);
    return false;
  }
  return true;
}

}  // namespace engine
