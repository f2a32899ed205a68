/*
 * Builds the demo screen at three phone sizes, turns it into a draw list and checks where the
 * quads landed. Quads are recognised by their batch's texture, white for plain boxes and the
 * title's texture for glyphs, and counted within an element's world rectangle.
 */
#include "support/DemoScreen.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class DemoScreenTest : public testing::UiFixture {};

// The demo's draw list puts the buttons and the CJK title where its layout says, in a few
// batches, on each phone shape.
TEST_F(DemoScreenTest, DrawListMatchesTheLayout) {
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SetScreen(w, h);
    DemoScreen demo;
    BuildDemoScreen(scene, demo);
    DrawList list;
    Canvas::BuildAllDrawLists(list);
    EXPECT_LE(list.batches.size(), 6u);

    // Counts quads that use the texture and lie wholly within the rectangle, with half a pixel of
    // slack for rounding.
    auto quadsInside = [&](const Bitmap* tex, Rect r) {
      int n = 0;
      for (const DrawBatch& b : list.batches) {
        if (b.texture != tex) continue;
        // Six indices make one quad; all of them must be inside for it to count.
        for (uint32_t i = b.firstIndex; i + 5 < b.firstIndex + b.indexCount; i += 6) {
          bool inside = true;
          for (uint32_t k = 0; k < 6; ++k) {
            const DrawVertex& v = list.vertices[list.indices[i + k]];
            inside = inside && v.x >= r.xMin() - 0.5f && v.x <= r.xMax() + 0.5f && v.y >= r.yMin() - 0.5f &&
                     v.y <= r.yMax() + 0.5f;
          }
          n += inside;
        }
      }
      return n;
    };
    const Bitmap* white = Bitmap::White().get();
    const Bitmap* glyphs = demo.title->mainTexture();
    for (Button* b : demo.buttons) {
      Rect r = EnsureRectTransform(b->gameObject())->WorldRect();
      EXPECT_GE(quadsInside(white, r), 1);
      EXPECT_GE(quadsInside(glyphs, r), 1);  // its label
      // Offsets are in reference units and scale with the width: at 1536 wide the first button is
      // expected at 768 - 340 * 1.422, about 284.4.
      EXPECT_NEAR(r.center().x, w / 2.0f + (b == demo.buttons[0] ? -340.0f : b == demo.buttons[2] ? 340.0f : 0) * (w / 1080.0f), 1);
    }
    EXPECT_EQ(quadsInside(glyphs, demo.title->rectTransform()->WorldRect()), 4);  // 关 卡 1 2
    EXPECT_EQ(demo.title->Layout().lines.size(), 2u);
    // The next size must not find this canvas still drawing.
    scene.DestroyImmediate(demo.canvas->gameObject());
  }
}

}  // namespace
}  // namespace engine::ui
