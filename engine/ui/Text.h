#pragma once
// A text in a rect: any size and colour, aligned by `alignment`, wrapped at the rect's width
// (or running over it), lines broken at "\n", Latin, Chinese and Japanese alike. The layout is
// cached and redone when the text, its settings, its rect, the canvas scale or the font atlas
// change. Its preferred width is the widest unwrapped line; its preferred height the height of
// the layout at the current width.

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
  enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

  std::string TypeName() const override { return "Text"; }

  std::string text;
  // Null: the UI font (Font::Default()).
  std::shared_ptr<Font> font;
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;

  void SetText(std::string value) { text = std::move(value); }
  Font* EffectiveFont() const;

  const Bitmap* mainTexture() const override;
  void PopulateMesh(MeshBuilder& mesh, float pixelsPerUnit) override;
  // The layout at the rect's current size and the canvas' current scale.
  const TextLayoutResult& Layout();
  const TextLayoutResult& Layout(float pixelsPerUnit);

  float preferredWidth() const override;
  float preferredHeight() const override;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("lineSpacing", lineSpacing);
  }

 private:
  TextSettings Settings(float pixelsPerUnit) const;
  float PixelsPerUnit() const;

  struct Key {
    std::string text;
    int fontSize;
    TextAnchor alignment;
    HorizontalOverflow h;
    VerticalOverflow v;
    float lineSpacing, ppu;
    Rect box;
    const Font* font;
    uint64_t generation;
    uint64_t dirty;
    bool operator==(const Key&) const = default;
  };
  Key KeyFor(float ppu) const;
  mutable std::optional<Key> cachedKey_;
  mutable TextLayoutResult cached_;
  // Preferred sizes asked by layout groups, several times a frame: kept for the same inputs.
  mutable std::optional<Key> preferredKey_;
  mutable Vector2 preferred_{0.0f};
  Vector2 Preferred() const;
  mutable std::u32string decoded_;
  mutable std::string decodedFrom_;
  const std::u32string& Decoded() const;
};

// In templates a font is a resource path to a font file ("Fonts/Title" for Fonts/Title.ttf).
bool ReadValue(const json::Json& j, std::shared_ptr<Font>& font, json::ReadContext& c);
void WriteValue(json::Json& j, const std::shared_ptr<Font>& font);

}  // namespace engine::ui
