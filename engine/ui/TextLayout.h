#pragma once
// Lays a text out in a box: lines broken at "\n" and, when wrapping, at spaces and between CJK
// characters (never before closing punctuation or small kana), aligned horizontally and
// vertically, as glyph quads in the box's units. `pixelsPerUnit` is how many screen pixels one
// unit covers (the canvas scale): glyphs are rasterised at fontSize * pixelsPerUnit pixels.

#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextSettings {
  float fontSize = 32;
  float pixelsPerUnit = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  // Lines that do not fit the box's height are dropped (the first line always stays).
  bool truncateVertical = false;
  float lineSpacing = 1;
};

struct GlyphQuad {
  Rect rect;          // box units
  Vector2 uvMin, uvMax;
  int line = 0;
};

struct TextLine {
  size_t start = 0, end = 0;  // code point indices, end exclusive, trailing spaces excluded
  float width = 0;             // box units
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  float width = 0;   // of the widest line
  float height = 0;  // of all lines
  uint64_t fontGeneration = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

TextLayoutResult LayoutText(Font& font, std::u32string_view text, const Rect& box, const TextSettings& settings);
// The width and height the text takes unwrapped (the layout's preferred size).
Vector2 MeasureText(Font& font, std::u32string_view text, const TextSettings& settings);

}  // namespace engine::ui
