/*
 * Breaks decoded text into lines and places one textured quad per visible glyph. LayoutText first
 * collects the advances, then chooses line ends, drops lines that do not fit, and finally
 * positions what is left, so alignment works with the final block height. Font metrics come in
 * screen pixels and are multiplied by `unit` to get box units. MeasureText sums the same advances
 * without wrapping.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length, 0 meaning it cannot start one. For C3 A9, C3 gives
    // length 2 and the bits 3; adding the low six bits of A9 yields (3 << 6) | 0x29 = 0xE9.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips one byte only, so that decoding resumes at the next good character: E2 82 41 gives
      // two U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

namespace {

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters a line may not begin with (closing marks, small kana, the long-vowel mark).
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kList =
      U"、。，．・：；？！ー）」』】〕〉》”’ヽヾゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.!?:;)]}％";
  return kList.find(c) != std::u32string_view::npos;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

int PixelSize(const TextSettings& s) { return std::max(1, static_cast<int>(std::lround(s.fontSize * s.pixelsPerUnit))); }

struct Para {
  size_t start, end;
};

}  // namespace

TextLayoutResult LayoutText(Font& font, std::u32string_view text, const Rect& box, const TextSettings& s) {
  TextLayoutResult out;
  out.fontGeneration = font.Generation();
  const int px = PixelSize(s);
  const float unit = 1.0f / std::max(s.pixelsPerUnit, 1e-6f);
  const Font::Metrics metrics = font.GetMetrics(px);
  const float lineHeight = metrics.lineHeight * unit * s.lineSpacing;
  const float maxWidth = box.width;

  std::vector<float> advance(text.size(), 0.0f);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != U'\n' && text[i] != U'\r') advance[i] = font.GetGlyph(text[i], px).advance * unit;

  // Lines.
  size_t start = 0;
  const size_t n = text.size();
  bool paragraphStart = true;
  // Also runs once for an empty text, which therefore has one empty line and the height of one
  // line.
  while (start <= n) {
    if (!paragraphStart)
      while (start < n && IsSpace(text[start])) ++start;  // a wrapped line does not begin with blanks
    float w = 0;
    size_t i = start, brk = std::u32string_view::npos;
    bool hardBreak = false;
    for (; i < n; ++i) {
      char32_t c = text[i];
      if (c == U'\n') {
        hardBreak = true;
        break;
      }
      // A break before i is noted ahead of the width test, so the character that overflows can
      // itself start the next line. With advances of 10 and a width of 35, "ab cd" overflows at
      // "c" with brk = 3: the line shows "ab", width 20, and the next starts at "c".
      if (i > start && !NoLineStart(c) && (IsSpace(text[i - 1]) || IsCjk(c) || IsCjk(text[i - 1]))) brk = i;
      // Blanks may run past the edge without forcing a break. The test i > start leaves at least
      // one character on a line, so the loop advances even in a box of no width.
      if (s.wrap && i > start && !IsSpace(c) && w + advance[i] > maxWidth + 1e-3f) break;
      w += advance[i];
    }
    size_t end = i;
    // Without a noted break, as in a word wider than the box, the line is cut at the overflowing
    // character.
    if (i < n && !hardBreak && brk != std::u32string_view::npos && brk > start) end = brk;
    TextLine line{start, end, 0};
    size_t visibleEnd = end;
    while (visibleEnd > start && (IsSpace(text[visibleEnd - 1]) || text[visibleEnd - 1] == U'\r')) --visibleEnd;
    for (size_t k = start; k < visibleEnd; ++k) line.width += advance[k];
    line.end = visibleEnd;
    out.lines.push_back(line);
    out.width = std::max(out.width, line.width);
    if (end >= n && !hardBreak) break;
    paragraphStart = hardBreak;
    start = hardBreak ? end + 1 : end;
    if (hardBreak && start == n) {
      out.lines.push_back({n, n, 0});
      break;
    }
  }

  if (s.truncateVertical) {
    // A box 100 high with lines of 40 keeps 2 lines; the small tolerance keeps rounding from
    // losing a line that fits exactly.
    size_t fit = static_cast<size_t>(std::floor((box.height + 1e-3f) / std::max(lineHeight, 1e-6f)));
    if (fit < 1) fit = 1;
    if (out.lines.size() > fit) out.lines.resize(fit);
  }
  out.height = lineHeight * static_cast<float>(out.lines.size());

  // Placement: the block sits in the box by the vertical anchor, each line by the horizontal one.
  const float ay = AnchorY(s.alignment), ax = AnchorX(s.alignment);
  // y grows upwards. A block 40 high centred in a box 100 high from 0 has its top at 40 + 60 * 0.5
  // = 70.
  const float blockTop = box.yMin() + out.height + (box.height - out.height) * ay;
  const float ascender = metrics.ascender * unit;
  // Spacing beyond the font's own line height is split evenly above and below the line: 40 at
  // spacing 1.5 makes 60, so 10 goes above.
  const float extraLeading = (lineHeight - metrics.lineHeight * unit) * 0.5f;
  const float texSize = static_cast<float>(Font::kAtlasSize);
  for (size_t li = 0; li < out.lines.size(); ++li) {
    const TextLine& line = out.lines[li];
    float baseline = blockTop - static_cast<float>(li) * lineHeight - ascender - extraLeading;
    float pen = box.xMin() + (box.width - line.width) * ax;
    // Snap to whole pixels so that glyphs are not resampled.
    baseline = std::round(baseline * s.pixelsPerUnit) * unit;
    pen = std::round(pen * s.pixelsPerUnit) * unit;
    for (size_t k = line.start; k < line.end; ++k) {
      Font::Glyph g = font.GetGlyph(text[k], px);
      if (g.width > 0 && g.height > 0) {
        GlyphQuad q;
        q.rect = {pen + g.bearingX * unit, baseline + (g.bearingY - g.height) * unit, g.width * unit, g.height * unit};
        q.uvMin = {g.atlasX / texSize, g.atlasY / texSize};
        q.uvMax = {(g.atlasX + g.width) / texSize, (g.atlasY + g.height) / texSize};
        q.line = static_cast<int>(li);
        out.quads.push_back(q);
      }
      pen += advance[k];
    }
  }
  return out;
}

Vector2 MeasureText(Font& font, std::u32string_view text, const TextSettings& settings) {
  TextSettings s = settings;
  s.wrap = false;
  s.truncateVertical = false;
  const int px = PixelSize(s);
  const float unit = 1.0f / std::max(s.pixelsPerUnit, 1e-6f);
  float widest = 0, w = 0;
  int lines = 1;
  for (char32_t c : text) {
    if (c == U'\n') {
      widest = std::max(widest, w);
      w = 0;
      ++lines;
      continue;
    }
    if (c == U'\r') continue;
    // Trailing blanks count here, while LayoutText leaves them out of a line's width.
    w += font.GetGlyph(c, px).advance * unit;
  }
  widest = std::max(widest, w);
  return {widest, font.GetMetrics(px).lineHeight * unit * s.lineSpacing * static_cast<float>(lines)};
}

}  // namespace engine::ui
