// Draws a draw list in software, the way the GL renderer will (texture times vertex colour,
// alpha textures as coverage, blended over), to see that glyphs land upright where the layout
// puts them and the button where its rect is.

#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"

#include <cmath>

namespace engine::ui {
namespace {

// The target image: floating-point RGBA, starting as opaque black, with row 0 at the bottom
// because the interface counts y upwards. at() does no bounds check, so callers keep x and y
// within w and h.
struct Canvas8 {
  int w, h;
  std::vector<Vector4> px;
  Canvas8(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, Vector4(0, 0, 0, 1)) {}
  Vector4& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

// Reads the nearest texel. The clamp matters at uv 1, which would otherwise index one past the
// last column or row. An Alpha8 texture yields white with its byte as alpha, so the vertex colour
// alone tints the glyph.
Vector4 Sample(const Bitmap& t, Vector2 uv) {
  int x = std::clamp(static_cast<int>(uv.x * t.Width()), 0, t.Width() - 1);
  int y = std::clamp(static_cast<int>(uv.y * t.Height()), 0, t.Height() - 1);
  const uint8_t* p = t.Pixels().data() + (static_cast<size_t>(y) * t.Width() + x) * t.BytesPerPixel();
  if (t.GetFormat() == Bitmap::Format::Alpha8) return {1, 1, 1, p[0] / 255.0f};
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Draws batches and their triangles in list order, since later ones blend over earlier ones. Each
// triangle is tested pixel by pixel within its bounding box.
void Raster(const DrawList& list, Canvas8& out) {
  for (const DrawBatch& b : list.batches) {
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; i += 3) {
      const DrawVertex* v[3] = {&list.vertices[list.indices[i]], &list.vertices[list.indices[i + 1]],
                                &list.vertices[list.indices[i + 2]]};
      float minX = std::min({v[0]->x, v[1]->x, v[2]->x}), maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
      float minY = std::min({v[0]->y, v[1]->y, v[2]->y}), maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
      // Twice the signed area of the triangle; the sign tells the winding.
      float area = (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
      // A collapsed triangle covers no pixels, and its area is the divisor for the weights below.
      if (std::fabs(area) < 1e-6f) continue;
      for (int y = std::max(0, static_cast<int>(minY)); y < std::min(out.h, static_cast<int>(std::ceil(maxY))); ++y)
        for (int x = std::max(0, static_cast<int>(minX)); x < std::min(out.w, static_cast<int>(std::ceil(maxX))); ++x) {
          // Coverage is decided at the pixel's centre.
          float px = x + 0.5f, py = y + 0.5f;
          if (b.clipped && !b.clipRect.Contains({px, py})) continue;
          // Barycentric weights: each is the area of the sub-triangle opposite a vertex over the
          // whole. Dividing by the signed area makes them positive inside for either winding, so
          // no triangle is culled.
          float w0 = ((v[1]->x - px) * (v[2]->y - py) - (v[2]->x - px) * (v[1]->y - py)) / area;
          float w1 = ((v[2]->x - px) * (v[0]->y - py) - (v[0]->x - px) * (v[2]->y - py)) / area;
          float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          Vector2 uv(w0 * v[0]->u + w1 * v[1]->u + w2 * v[2]->u, w0 * v[0]->v + w1 * v[1]->v + w2 * v[2]->v);
          Vector4 tex = Sample(*b.texture, uv);
          // The colour comes from the first vertex and stays flat over the triangle; only the uv
          // is interpolated.
          Vector4 col(v[0]->r / 255.0f, v[0]->g / 255.0f, v[0]->b / 255.0f, v[0]->a / 255.0f);
          Vector4 src = tex * col;
          Vector4& dst = out.at(x, y);
          // Source-over blending: a source alpha of 0.25 keeps three quarters of what was there.
          // The result stays opaque.
          dst = Vector4(Vector3(src) * src.a + Vector3(dst) * (1 - src.a), 1);
        }
    }
  }
}

class DrawListRasterTest : public testing::UiFixture {
 protected:
  // Half of 1080x1920 in both directions, so one canvas unit is half a pixel.
  DrawListRasterTest() { SetScreen(540, 960); }
  // Share of bright pixels in a rectangle.
  static float Ink(Canvas8& c, Rect r) {
    // Only the red channel is looked at, so white text counts as ink while the blue button and
    // black background do not. An empty rectangle gives 0 instead of a division by zero.
    int lit = 0, all = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x, ++all)
        lit += c.at(x, y).r > 0.5f;
    return all ? static_cast<float>(lit) / all : 0;
  }
};

TEST_F(DrawListRasterTest, AButtonAndUprightCjkTextWhereTheLayoutPutsThem) {
  Canvas* canvas = factory::CreateCanvas(scene, "Canvas");  // 540x960: scale 0.5
  Button* button = factory::CreateButton(scene, "Button", canvas->transform(), {0.5f, 0.5f}, {0, -400}, {400, 160}, "",
                                         {0, 0, 1, 1});
  // "T" has its bar at the top and "上" its long stroke at the bottom: a text drawn upside down
  // would show the opposite.
  Text* t = factory::CreateText(scene, "T", canvas->transform(), {0.5f, 0.5f}, {-200, 200}, {300, 300}, "T", 280);
  t->color = {1, 1, 1, 1};
  Text* up = factory::CreateText(scene, "Up", canvas->transform(), {0.5f, 0.5f}, {200, 200}, {300, 300}, "上", 280);
  DrawList list;
  Canvas::BuildAllDrawLists(list);
  Canvas8 img(540, 960);
  Raster(list, img);

  Rect b = EnsureRectTransform(button->gameObject())->WorldRect();
  // The 400x160 button becomes 200x80 pixels. Its centre is 200 pixels below the screen's centre,
  // at (270, 280), which puts the lower-left corner at (170, 240).
  EXPECT_EQ(b, (Rect{170, 240, 200, 80}));
  Vector4 mid = img.at(static_cast<int>(b.center().x), static_cast<int>(b.center().y));
  EXPECT_GT(mid.b, 0.9f);
  EXPECT_LT(mid.r, 0.1f);
  EXPECT_LT(img.at(160, 280).b, 0.1f);  // just left of it: background

  // Returns the ink shares of the top and bottom quarters of a text's single glyph. Using the
  // glyph's own box rather than the text's rectangle keeps empty margins out of the comparison.
  auto halves = [&](Text* text) {
    // The glyph's own bounds from the draw list's quads of this text's rect.
    Rect r = text->rectTransform()->WorldRect();
    const auto& q = text->Layout().quads;
    EXPECT_EQ(q.size(), 1u);
    Rect g = q.empty() ? r : q[0].rect;
    float s = canvas->ScaleFactor();
    // Layout quads are in the text's local units: subtracting the local rectangle's origin and
    // multiplying by the canvas scale turns them into screen pixels from the world corner.
    Rect screen{r.x + (g.x - text->rectTransform()->rect().x) * s, r.y + (g.y - text->rectTransform()->rect().y) * s,
                g.width * s, g.height * s};
    Rect top{screen.x, screen.center().y + screen.height * 0.25f, screen.width, screen.height * 0.25f};
    Rect bottom{screen.x, screen.y, screen.width, screen.height * 0.25f};
    return std::pair{Ink(img, top), Ink(img, bottom)};
  };
  auto [tTop, tBottom] = halves(t);
  // The factor of 1.5 demands a clear difference, so that nearly even shares do not pass.
  EXPECT_GT(tTop, tBottom * 1.5f) << "T drawn upside down";
  auto [upTop, upBottom] = halves(up);
  EXPECT_GT(upBottom, upTop * 1.5f) << "上 drawn upside down";
}

}  // namespace
}  // namespace engine::ui
