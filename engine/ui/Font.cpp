/*
 * Opens scalable fonts with FreeType and renders glyphs on demand into a single alpha atlas.
 * GetGlyph serves repeats from a cache; on a miss it renders the glyph, asks Pack for a place and
 * copies the pixels there. A face has one active size at a time, so SetSize must run before
 * metrics are read or a glyph is loaded. When the atlas is full, ClearAtlas discards everything
 * and raises generation_, after which atlas positions handed out earlier no longer hold.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/ui/FontLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// The initialiser runs once. A failed start is remembered as null, so it is logged once and every
// later Open reports an error.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      Log::Error("Font: FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  return library;
}

FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

// Takes over the FreeType face, which the destructor releases.
Font::Font(void* face, std::string file)
    : face_(face),
      file_(std::move(file)),
      atlasPtr_(std::make_shared<Bitmap>(kAtlasSize, kAtlasSize, Bitmap::Format::Alpha8)),
      atlas_(*atlasPtr_) {
  atlas_.SetName("Font atlas " + file_);
}

Font::~Font() { FT_Done_Face(Face(face_)); }

std::shared_ptr<Font> Font::Open(const std::string& file, std::string& error) {
  FT_Library lib = Library();
  if (!lib) {
    error = "FreeType is not available";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_Error e = FT_New_Face(lib, file.c_str(), 0, &face); e != 0) {
    error = "FreeType error " + std::to_string(e) + " opening the face";
    return nullptr;
  }
  // Glyphs are requested at arbitrary pixel sizes, which fixed bitmap fonts cannot supply. No Font
  // owns the face yet, so it has to be released here.
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    error = "not a scalable font";
    return nullptr;
  }
  return std::shared_ptr<Font>(new Font(face, file));
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failure is neither retried nor logged again; later calls return
    // null.
    tried = true;
    std::string file = FindUiFontFile("zh-cn");
    if (file.empty()) file = FindUiFontFile("ja");
    if (file.empty()) {
      Log::Error("Font: no UI font found (fontconfig has none for zh-cn or ja, and there is no Fonts/UiFont.ttf "
                 "under the resource root); texts will not be drawn");
      return nullptr;
    }
    std::string error;
    font = Open(file, error);
    if (!font) Log::Error("Font: cannot open {}: {}", file, error);
  }
  return font;
}

void Font::SetSize(int pixelSize) {
  if (pixelSize == currentSize_) return;
  // A width of 0 tells FreeType to use the same value as the height.
  FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize));
  currentSize_ = pixelSize;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
  SetSize(pixelSize);
  const FT_Size_Metrics& m = Face(face_)->size->metrics;
  Metrics out;
  // FreeType gives these in 1/64 pixel, so 1216 means 19 pixels. The descender is normally
  // negative, so the fallback below adds up: 15 - (-4) = 19.
  out.ascender = static_cast<float>(m.ascender) / 64.0f;
  out.descender = static_cast<float>(m.descender) / 64.0f;
  out.lineHeight = static_cast<float>(m.height) / 64.0f;
  if (out.lineHeight <= 0) out.lineHeight = out.ascender - out.descender;
  metrics_[pixelSize] = out;
  return out;
}

bool Font::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(Face(face_), codepoint) != 0; }

void Font::ClearAtlas() {
  glyphs_.clear();
  auto& pixels = atlas_.MutablePixels();
  std::fill(pixels.begin(), pixels.end(), 0);
  // Starting at 1 leaves an empty pixel along the atlas edge.
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++generation_;
}

// Fills shelves from left to right with a one-pixel gap. In an empty atlas a 10x12 glyph lands at
// (1, 1) and the next starts at x 12; once the row is full, a new shelf opens at y 14, below the
// tallest glyph. A glyph too big for even an empty atlas is refused before any state changes.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

Font::Glyph Font::GetGlyph(char32_t codepoint, int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  // Size in the high half, code point in the low half: size 16 with U+0041 gives 0x1000000041.
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  FT_Face face = Face(face_);
  SetSize(pixelSize);
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  // Warns once per font; control characters and the space are exempt.
  if (index == 0 && codepoint > 0x20 && !reportedMissing_) {
    reportedMissing_ = true;
    Log::Warning("Font: {} has no glyph for U+{:04X}; drawing its missing-glyph box", file_,
                 static_cast<uint32_t>(codepoint));
  }
  Glyph g;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    if (g.width > 0 && g.height > 0) {
      int x = 0, y = 0;
      if (!Pack(g.width, g.height, x, y)) {
        // Full: start over. Texts notice the new generation and lay out again.
        ClearAtlas();
        // Fails again only for a glyph larger than the whole atlas. It then has no image but keeps
        // its advance, so the text after it stays in place.
        if (!Pack(g.width, g.height, x, y)) g.width = g.height = 0;
      }
      if (g.width > 0) {
        g.atlasX = x;
        g.atlasY = y;
        auto& pixels = atlas_.MutableRows(y, y + g.height);
        for (int row = 0; row < g.height; ++row) {
          // Bitmap rows run top-down, atlas rows bottom-up.
          const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
          // With y 1 and height 12, source row 0 goes to atlas row 12 and row 11 to atlas row 1.
          // The source steps by pitch, which can differ from the width.
          uint8_t* dst = pixels.data() + static_cast<size_t>(y + g.height - 1 - row) * kAtlasSize + x;
          std::copy(src, src + g.width, dst);
        }
      }
    }
  }
  // Stored after any clearing, so the entry survives it. A glyph that failed to load is cached
  // too, as an empty one, and is not tried again until the atlas is cleared.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::ui
