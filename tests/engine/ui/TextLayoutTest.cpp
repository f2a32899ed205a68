/*
 * Checks the text path from finding a font file, through decoding UTF-8, to lines and glyph quads
 * placed in a box. Layout tests share the default font and compare results with widths measured
 * from that font, so they do not depend on one font's exact metrics. Line breaks are checked as
 * ranges of the input string, and positions as bounds over the quads. The font lookup tests need a
 * font installed that covers Chinese.
 */
#include "engine/ui/FontLookup.h"
#include "engine/ui/TextLayout.h"

#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace engine::ui {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests can dereference
  // the font without checking it again.
  void SetUp() override {
    font = Font::Default();
    ASSERT_NE(font, nullptr) << "no CJK font: install fonts-wqy-microhei (scripts/install-deps.sh)";
  }
  // A line is a half-open range of code points in the input; the newline or space that ended it
  // lies outside the range.
  std::u32string LineText(const TextLayoutResult& r, const std::u32string& text, size_t i) {
    return text.substr(r.lines[i].start, r.lines[i].end - r.lines[i].start);
  }
  std::shared_ptr<Font> font;
};

TEST(FontLookupTest, FindsAFontThatCoversChineseAndJapanese) {
  std::string file = FindUiFontFile("zh-cn");
  ASSERT_FALSE(file.empty());
  std::string error;
  auto f = Font::Open(file, error);
  ASSERT_NE(f, nullptr) << error;
  for (char32_t c : std::u32string(U"关卡データA1")) EXPECT_TRUE(f->HasGlyph(c)) << static_cast<uint32_t>(c);
}

// Phones have no fontconfig; here a language no installed font covers takes the same road.
TEST(FontLookupTest, FallsBackToTheBundledFont) {
  namespace fs = std::filesystem;
  // The font is copied while the old root is still set; only then does the root move to the
  // temporary folder, where the copy is the one font the lookup can fall back to.
  fs::path root = fs::temp_directory_path() / ("ui_font_" + std::to_string(::getpid()));
  fs::create_directories(root / "Fonts");
  fs::copy_file(FindUiFontFile("zh-cn"), root / "Fonts/UiFont.ttc", fs::copy_options::overwrite_existing);
  std::string oldRoot = Assets::Root();
  Assets::SetRoot(root.string());
  EXPECT_EQ(FindUiFontFile("tlh"), (root / "Fonts/UiFont.ttc").string());
  fs::remove_all(root);
  EXPECT_EQ(FindUiFontFile("tlh"), "");  // nothing at all: the caller reports it
  Assets::SetRoot(oldRoot);
}

TEST(FontTest, AMissingFileIsAnErrorNotACrash) {
  std::string error;
  EXPECT_EQ(Font::Open("/nonexistent/font.ttf", error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Each byte that cannot be part of a valid character gives its own U+FFFD: the two bytes of a
// cut-off sequence give two, and the three bytes of an encoded surrogate give three. Good bytes
// around a bad one survive, as the "a" and "z" show.
TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  struct Case {
    const char* name;
    std::string in;
    std::u32string out;
  } cases[] = {
      {"ascii", "A1", U"A1"},
      {"cjk", "关卡", U"关卡"},
      {"kana", "データ", U"データ"},
      {"stray continuation", "a\x80z", U"a\uFFFDz"},
      {"truncated sequence", "\xE5\x85", U"\uFFFD\uFFFD"},
      {"surrogate encoded", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.name;
}

// Where lines break, for texts and box widths given in multiples of the font size.
TEST_F(TextLayoutTest, BreaksLinesAtNewlinesSpacesAndBetweenCjkCharacters) {
  const float size = 40;
  // Box widths are multiples of this measured advance, so a width of 4 holds four full-width
  // characters: the eleven characters of the Japanese text break as 4, 4 and 3. In the closing
  // mark case three would fit on the first line, but the full stop would then begin the second, so
  // the character before it moves down too.
  float em = font->GetGlyph(U'关', 40).advance;  // full-width advance at 1 px per unit
  struct Case {
    const char* name;
    std::u32string text;
    float widthInEms;
    std::vector<std::u32string> lines;
  } cases[] = {
      {"level counter", U"关卡\n12", 10, {U"关卡", U"12"}},
      {"trailing newline adds an empty line", U"关卡\n", 10, {U"关卡", U""}},
      {"japanese wraps between characters", U"データを読み込めません", 4, {U"データを", U"読み込め", U"ません"}},
      {"no line starts with a closing mark", U"あいう。えお", 3, {U"あい", U"う。え", U"お"}},
      {"latin wraps at spaces", U"tap to start", 3.2f, {U"tap to", U"start"}},
      {"a long word breaks where it must", U"abcdefghijklmnop", 2, {}},
      {"no wrap when it fits", U"データを読み込めません", 20, {U"データを読み込めません"}},
  };
  for (const auto& c : cases) {
    TextSettings s;
    s.fontSize = size;
    Rect box{0, 0, c.widthInEms * em, 1000};
    std::u32string text = c.text;
    TextLayoutResult r = LayoutText(*font, text, box, s);
    // An empty list means the break points depend on the font's Latin widths, so only the fact
    // that the word was split is checked.
    if (c.lines.empty()) {
      EXPECT_GT(r.lines.size(), 1u) << c.name;
    } else {
      ASSERT_EQ(r.lines.size(), c.lines.size()) << c.name;
      for (size_t i = 0; i < r.lines.size(); ++i) EXPECT_EQ(LineText(r, text, i), c.lines[i]) << c.name << " line " << i;
    }
    // Holds for every case, including the split word; the small margin absorbs float rounding in
    // the summed advances.
    for (auto& line : r.lines) EXPECT_LE(line.width, box.width + 0.01f) << c.name;
  }
}

// The box spans x 100 to 900 and y 200 to 600 with y pointing up, so its centre is (500, 400), the
// upper line must reach above 530 and the lower one below 230. The margins are wide because a
// glyph's quad does not fill its advance or its line height.
TEST_F(TextLayoutTest, AlignsLinesAndBlockInTheBox) {
  const Rect box{100, 200, 800, 400};
  struct Case {
    TextAnchor a;
    float expectCenterX;  // of the glyphs; negative: check the right edge instead
    const char* name;
  } cases[] = {{TextAnchor::MiddleCenter, 500, "centre"}, {TextAnchor::UpperLeft, 0, "left"},
               {TextAnchor::LowerRight, -1, "right"}};
  for (const auto& c : cases) {
    TextSettings s;
    s.fontSize = 60;
    s.alignment = c.a;
    TextLayoutResult r = LayoutText(*font, U"关卡 12", box, s);
    ASSERT_FALSE(r.quads.empty());
    // The bounds start inside out, so the first quad sets all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto& q : r.quads) {
      minX = std::min(minX, q.rect.xMin());
      maxX = std::max(maxX, q.rect.xMax());
      minY = std::min(minY, q.rect.yMin());
      maxY = std::max(maxY, q.rect.yMax());
    }
    EXPECT_GE(minX, box.xMin() - 1) << c.name;
    EXPECT_LE(maxX, box.xMax() + 1) << c.name;
    if (c.a == TextAnchor::MiddleCenter) {
      EXPECT_NEAR((minX + maxX) / 2, c.expectCenterX, 8) << c.name;
      EXPECT_NEAR((minY + maxY) / 2, box.center().y, 20) << c.name;
    } else if (c.a == TextAnchor::UpperLeft) {
      EXPECT_NEAR(minX, box.xMin(), 8) << c.name;
      EXPECT_GT(maxY, box.yMax() - 70) << c.name;
    } else {
      EXPECT_NEAR(maxX, box.xMax(), 8) << c.name;
      EXPECT_LT(minY, box.yMin() + 30) << c.name;
    }
  }
}

TEST_F(TextLayoutTest, PreferredSizeIsTheUnwrappedTextAndTruncationKeepsWholeLines) {
  TextSettings s;
  s.fontSize = 40;
  Vector2 measured = MeasureText(*font, U"关卡\n1234567", s);
  TextLayoutResult wide = LayoutText(*font, U"关卡\n1234567", {0, 0, 10000, 10000}, s);
  EXPECT_NEAR(measured.x, wide.width, 0.5f);
  EXPECT_NEAR(measured.y, wide.height, 0.5f);
  s.truncateVertical = true;
  // The text above has two lines, so half its height is one line. A box of one and a half lines
  // then has room for "a" but only part of "b", and the partial line must be dropped.
  float lineHeight = wide.height / 2;
  TextLayoutResult cut = LayoutText(*font, U"a\nb\nc", {0, 0, 1000, lineHeight * 1.5f}, s);
  EXPECT_EQ(cut.lines.size(), 1u);
}

TEST_F(TextLayoutTest, GlyphsAreRasterisedAtTheScreenSizeAndPlacedInTheSameUnits) {
  TextSettings one, two;
  one.fontSize = two.fontSize = 30;
  two.pixelsPerUnit = 2;
  TextLayoutResult a = LayoutText(*font, U"関", {0, 0, 500, 500}, one);
  TextLayoutResult b = LayoutText(*font, U"関", {0, 0, 500, 500}, two);
  ASSERT_EQ(a.quads.size(), 1u);
  ASSERT_EQ(b.quads.size(), 1u);
  // The same size in units, from a bitmap twice as large in pixels.
  EXPECT_NEAR(a.quads[0].rect.width, b.quads[0].rect.width, 1.0f);
  // UV extents are fractions of the atlas, so multiplying by its size gives the bitmap's width in
  // texels. At 2 pixels per unit a 30-unit glyph is drawn at 60 pixels, which doubles the texels
  // while the quad keeps its size; the margins allow for rounding to whole pixels.
  float texelsA = (a.quads[0].uvMax.x - a.quads[0].uvMin.x) * Font::kAtlasSize;
  float texelsB = (b.quads[0].uvMax.x - b.quads[0].uvMin.x) * Font::kAtlasSize;
  EXPECT_NEAR(texelsB, 2 * texelsA, 2.0f);
}

}  // namespace
}  // namespace engine::ui
