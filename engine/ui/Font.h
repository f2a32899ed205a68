#pragma once
// A font face and its glyph atlas. Glyphs are rasterised by FreeType at the pixel size a text
// is shown at (so text stays sharp at every canvas scale) into one alpha atlas shared by all
// sizes of the face. When the atlas is full it is cleared and Generation() grows: texts lay
// themselves out again on the next draw.

#include "engine/ui/Bitmap.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine::ui {

class Font {
 public:
  struct Glyph {
    float advance = 0;          // pixels
    int bearingX = 0, bearingY = 0;  // pixels from the pen to the bitmap's left and top edges
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0;  // lower-left corner in the atlas
  };
  struct Metrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens a font file (TrueType, OpenType or a collection, first face); null and `error` on failure.
  static std::shared_ptr<Font> Open(const std::string& file, std::string& error);
  // The UI font (FindUiFontFile), opened once. Null, with one error in the log, if there is none.
  static std::shared_ptr<Font> Default();

  Glyph GetGlyph(char32_t codepoint, int pixelSize);
  Metrics GetMetrics(int pixelSize);
  bool HasGlyph(char32_t codepoint) const;
  const Bitmap& Atlas() const { return atlas_; }
  const std::shared_ptr<Bitmap>& AtlasTexture() const { return atlasPtr_; }
  uint64_t Generation() const { return generation_; }
  const std::string& File() const { return file_; }

  static constexpr int kAtlasSize = 2048;

 private:
  Font(void* face, std::string file);
  void SetSize(int pixelSize);
  bool Pack(int w, int h, int& x, int& y);
  void ClearAtlas();

  void* face_;  // FT_Face, kept opaque so that FreeType stays out of the headers
  std::string file_;
  int currentSize_ = 0;
  std::shared_ptr<Bitmap> atlasPtr_;
  Bitmap& atlas_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  uint64_t generation_ = 1;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<int, Metrics> metrics_;
  bool reportedMissing_ = false;
};

}  // namespace engine::ui
