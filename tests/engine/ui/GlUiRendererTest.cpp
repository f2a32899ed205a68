// Real pixels of a canvas from Mesa's software renderer through SDL's offscreen driver (no X
// server): the 3D frame first, then the interface over it, as the window host draws them.
#include "engine/render/GlRenderer.h"
#include "engine/ui/GlUiRenderer.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"
#include "support/OffscreenGl.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdlib>

namespace engine::ui {
namespace {

constexpr int kWidth = 540, kHeight = 960;

class GlUiRendererTest : public testing::UiFixture {
 protected:
  static void SetUpTestSuite() { engine::testing::OffscreenGl::Open(kWidth, kHeight); }
  static void TearDownTestSuite() { engine::testing::OffscreenGl::Close(); }
  GlUiRendererTest() { SetScreen(kWidth, kHeight); }

  // The window's pixels, rows bottom first (y up, as the UI counts).
  std::vector<uint8_t> Read() {
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  static const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) {
    return px.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
  }
  // Share of pixels in the rect whose red, green and blue are all above 200 (white ink).
  static float WhiteInk(const std::vector<uint8_t>& px, Rect r) {
    int lit = 0, all = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x, ++all) {
        const uint8_t* p = At(px, x, y);
        lit += p[0] > 200 && p[1] > 200 && p[2] > 200;
      }
    return all ? static_cast<float>(lit) / all : 0;
  }

};

TEST_F(GlUiRendererTest, ImageButtonAndCjkTextAppearWhereTheLayoutPutsThem) {
  GlRenderer renderer;
  ASSERT_TRUE(renderer.Ok());
  GlUiRenderer ui;
  ASSERT_TRUE(ui.Ok());

  Canvas* canvas = factory::CreateCanvas(scene, "Canvas");  // 540x960: half the reference size
  Image* red = factory::CreateImage(scene, "Red", canvas->transform(), {0, 1}, {40, -40}, {200, 200}, {1, 0, 0, 1});
  Button* button = factory::CreateButton(scene, "Retry", canvas->transform(), {0.5f, 0}, {0, 200}, {600, 200}, "重试",
                                         {0, 0, 1, 1});
  Text* title = factory::CreateText(scene, "Title", canvas->transform(), {0.5f, 0.5f}, {0, 100}, {800, 400}, "关卡\n12", 140);
  Image* gray = factory::CreateImage(scene, "Gray", canvas->transform(), {1, 1}, {-40, -40}, {200, 200}, {1, 0, 0, 1});
  gray->MaterialInstance().SetFloat("_GrayScale", 1);

  DrawList list;
  Canvas::BuildAllDrawLists(list);
  renderer.Render(kWidth, kHeight);
  ui.Draw(list);
  EXPECT_EQ(ui.DrawCallsLastFrame(), static_cast<int>(list.batches.size()));
  std::vector<uint8_t> px = Read();
  {
    // Kept for a look when it fails: build/<preset>/tests/engine/ui/ui_screenshot.png.
    std::vector<uint8_t> topFirst(px.size());
    size_t row = static_cast<size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y) std::copy_n(px.data() + row * (kHeight - 1 - y), row, topFirst.data() + row * y);
    WritePng("ui_screenshot.png", topFirst, kWidth, kHeight);
  }

  Rect r = red->rectTransform()->WorldRect();
  EXPECT_EQ(r, (Rect{20, 960 - 20 - 100, 100, 100}));
  const uint8_t* inRed = At(px, static_cast<int>(r.center().x), static_cast<int>(r.center().y));
  EXPECT_GT(inRed[0], 230);
  EXPECT_LT(inRed[1], 30);
  const uint8_t* outside = At(px, static_cast<int>(r.xMax()) + 5, static_cast<int>(r.center().y));
  EXPECT_FALSE(outside[0] > 230 && outside[1] < 30) << "red outside its rect";

  Rect g = gray->rectTransform()->WorldRect();
  const uint8_t* inGray = At(px, static_cast<int>(g.center().x), static_cast<int>(g.center().y));
  EXPECT_NEAR(inGray[0], inGray[1], 3) << "its own material makes this one grey";
  EXPECT_NEAR(inGray[1], inGray[2], 3);

  Rect b = EnsureRectTransform(button->gameObject())->WorldRect();
  EXPECT_EQ(b, (Rect{120, 100, 300, 100}));
  // Blue button with a white label in its middle, blue at its edge.
  const uint8_t* edge = At(px, static_cast<int>(b.xMin()) + 4, static_cast<int>(b.yMin()) + 4);
  EXPECT_GT(edge[2], 230);
  EXPECT_LT(edge[0], 30);
  Rect labelBand{b.center().x - 60, b.center().y - 25, 120, 50};
  EXPECT_GT(WhiteInk(px, labelBand), 0.05f);
  EXPECT_LT(WhiteInk(px, labelBand), 0.8f);

  // The title's two lines: ink inside its rect, none beside it.
  Rect t = title->rectTransform()->WorldRect();
  EXPECT_GT(WhiteInk(px, {t.center().x - 80, t.center().y, 160, t.height / 2}), 0.05f);   // 关卡
  EXPECT_GT(WhiteInk(px, {t.center().x - 80, t.yMin(), 160, t.height / 2}), 0.02f);      // 12
  EXPECT_EQ(WhiteInk(px, {t.xMin(), t.yMin(), 40, t.height}), 0.0f);

  // New glyphs a frame later reach the GPU copy of the atlas (only their rows are sent).
  Text* late = factory::CreateText(scene, "Late", canvas->transform(), {0, 0}, {40, 560}, {600, 200}, "データ", 120);
  late->alignment = TextAnchor::MiddleLeft;
  Canvas::BuildAllDrawLists(list);
  renderer.Render(kWidth, kHeight);
  ui.Draw(list);
  px = Read();
  Rect l = late->rectTransform()->WorldRect();
  EXPECT_GT(WhiteInk(px, {l.xMin(), l.yMin(), 160, l.height}), 0.05f);
  EXPECT_GT(WhiteInk(px, {t.center().x - 80, t.center().y, 160, t.height / 2}), 0.05f);  // old glyphs stay
}

}  // namespace
}  // namespace engine::ui
