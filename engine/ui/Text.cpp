/*
 * Turns a text component's fields into glyph quads for drawing and preferred sizes for layout
 * groups. Both paths gather their inputs into a Key and return the stored result while the key is
 * unchanged; otherwise they decode the string and hand it to LayoutText or MeasureText. The font's
 * atlas generation belongs to the key because quads hold atlas positions that are void once the
 * atlas is cleared. ReadValue and WriteValue convert font references for templates.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

#include "engine/platform/FileSystem.h"
#include <map>

namespace engine::ui {

Font* Text::EffectiveFont() const { return font ? font.get() : Font::Default().get(); }

const Bitmap* Text::mainTexture() const {
  Font* f = EffectiveFont();
  return f ? &f->Atlas() : Bitmap::White().get();
}

float Text::PixelsPerUnit() const {
  Canvas* c = canvas();
  return c ? c->ScaleFactor() : 1.0f;
}

TextSettings Text::Settings(float ppu) const {
  TextSettings s;
  s.fontSize = static_cast<float>(fontSize);
  s.pixelsPerUnit = ppu;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  s.truncateVertical = verticalOverflow == VerticalOverflow::Truncate;
  s.lineSpacing = lineSpacing;
  return s;
}

const std::u32string& Text::Decoded() const {
  // Both strings start empty, so an empty text is right without decoding.
  if (decodedFrom_ != text) {
    decoded_ = DecodeUtf8(text);
    decodedFrom_ = text;
  }
  return decoded_;
}

Text::Key Text::KeyFor(float ppu) const {
  Font* f = EffectiveFont();
  return {text, fontSize, alignment, horizontalOverflow, verticalOverflow, lineSpacing, ppu,
          const_cast<Text*>(this)->rectTransform()->rect(), f, f ? f->Generation() : 0, DirtyCount()};
}

const TextLayoutResult& Text::Layout() { return Layout(PixelsPerUnit()); }

const TextLayoutResult& Text::Layout(float ppu) {
  Font* f = EffectiveFont();
  if (!f) {
    cached_ = {};
    return cached_;
  }
  Key key = KeyFor(ppu);
  if (cachedKey_ && *cachedKey_ == key) return cached_;
  // A full atlas is cleared while laying out; the glyphs placed before that are gone, so once
  // more with the fresh atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint64_t generation = f->Generation();
    cached_ = LayoutText(*f, Decoded(), key.box, Settings(ppu));
    if (f->Generation() == generation) break;
  }
  // Laying out may itself have changed the generation. The key takes the one that holds now; with
  // the older one the next call would not match and would lay out again.
  key.generation = f->Generation();
  cachedKey_ = key;
  return cached_;
}

void Text::PopulateMesh(MeshBuilder& mesh, float pixelsPerUnit) {
  const TextLayoutResult& layout = Layout(pixelsPerUnit);
  Color c = Multiply(color, tint());
  for (const GlyphQuad& q : layout.quads) mesh.AddQuad(q.rect, q.uvMin, q.uvMax, c);
}

Vector2 Text::Preferred() const {
  Font* f = EffectiveFont();
  if (!f) return Vector2(0.0f);
  float ppu = PixelsPerUnit();
  Key key = KeyFor(ppu);
  if (preferredKey_ && *preferredKey_ == key) return preferred_;
  TextSettings s = Settings(ppu);
  // The wanted height is that of all lines, even where the current box would cut some off.
  s.truncateVertical = false;
  float width = MeasureText(*f, Decoded(), s).x;
  // Wrapping uses the current box width, so this height is only meaningful once the width has been
  // set.
  float height = LayoutText(*f, Decoded(), key.box, s).height;
  key.generation = f->Generation();
  preferredKey_ = key;
  preferred_ = {width, height};
  return preferred_;
}

float Text::preferredWidth() const { return Preferred().x; }
float Text::preferredHeight() const { return Preferred().y; }

bool ReadValue(const json::Json& j, std::shared_ptr<Font>& font, json::ReadContext& c) {
  static std::map<std::string, std::weak_ptr<Font>> cache;
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    font = nullptr;
    return true;
  }
  if (!j.is_string()) return c.Fail("expected a font resource path");
  std::string path = j.get<std::string>();
  // The cache holds weak pointers: a font that nobody uses any more leaves an expired entry and is
  // opened again below.
  if (auto it = cache.find(path); it != cache.end())
    if ((font = it->second.lock())) return true;
  if (!Assets::IsSafePath(path)) return c.Fail("refused font path \"" + path + "\"");
  for (const char* ext : {".ttf", ".otf", ".ttc"}) {
    std::string file = Assets::Root() + "/" + path + ext;
    // The first extension that exists decides: if that file cannot be opened, the others are not
    // tried.
    if (!FileSystem::Exists(file)) continue;
    std::string error;
    font = Font::Open(file, error);
    if (!font) return c.Fail("cannot open font " + file + ": " + error);
    cache[path] = font;
    return true;
  }
  return c.Fail("no font file for \"" + path + "\"");
}

void WriteValue(json::Json& j, const std::shared_ptr<Font>& font) {
  j = font ? json::Json(font->File()) : json::Json(nullptr);
}

}  // namespace engine::ui
