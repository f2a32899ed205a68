/*
 * Checks the arithmetic that turns anchors, pivots, offsets and canvas scale into world
 * rectangles. Scaling is tested on a bare CanvasScaler; the other tests build elements under a
 * canvas and compare edges with sums written out in the expectations. World coordinates are screen
 * pixels with y up, and at the default 1080x1920 screen one unit is one pixel, with the centre at
 * (540, 960).
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"

#include <gmock/gmock.h>

namespace engine::ui {
namespace {

using testing::UiFixture;

// A match of 0 follows the width ratio, 1 the height ratio, and values between blend the two.
struct ScaleCase {
  const char* name;
  Vector2 screen;
  float match;
  float expected;
};

// Averaging logarithms gives a geometric mean. For 1536x2048 the ratios are about 1.422 and 1.067,
// so halfway is the square root of their product, about 1.232; a plain average would give 1.244.
TEST(CanvasScalerTest, BlendsWidthAndHeightRatiosInLogSpace) {
  const ScaleCase cases[] = {
      {"reference 9:16", {1080, 1920}, 0, 1.0f},
      {"half size", {540, 960}, 0.5f, 0.5f},
      {"9:19.5 by width", {1080, 2340}, 0, 1.0f},
      {"9:19.5 by height", {1080, 2340}, 1, 2340.0f / 1920.0f},
      {"3:4 by width", {1536, 2048}, 0, 1536.0f / 1080.0f},
      {"3:4 halfway", {1536, 2048}, 0.5f, std::sqrt((1536.0f / 1080.0f) * (2048.0f / 1920.0f))},
      {"landscape by height", {1920, 1080}, 1, 1080.0f / 1920.0f},
  };
  for (const auto& c : cases) {
    CanvasScaler s;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScale(c.screen), c.expected, 1e-4f) << c.name;
  }
  CanvasScaler constant;
  constant.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  constant.scaleFactor = 2;
  // In this mode the screen size plays no part and the factor is returned as set.
  EXPECT_EQ(constant.ComputeScale({100, 100}), 2);
}

class RectTransformTest : public UiFixture {};

// An element anchored to the top centre, one stretched along the bottom with insets and one in
// a corner keep their places on every phone shape; the canvas is matched by width.
TEST_F(RectTransformTest, AnchoredLayoutHoldsOnPhoneShapes) {
  struct Shape {
    int w, h;
  } shapes[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}, {720, 1280}};
  for (auto s : shapes) {
    SetScreen(s.w, s.h);
    Canvas* canvas = factory::CreateCanvas(scene, "Canvas");
    // The anchor also serves as the pivot here, so the offset of -100 moves the element's top
    // edge, not its centre.
    RectTransform* top = factory::CreateElement(scene, "Top", canvas->transform(), {0.5f, 1}, {0, -100}, {400, 200});
    RectTransform* bar = factory::CreateElement(scene, "Bar", canvas->transform(), {0, 0}, {0, 0}, {0, 0});
    // With the anchors apart horizontally, the size delta is added to the distance between them:
    // 1080 - 80 leaves 1000 units at the reference width. The pivot at the bottom keeps the bar on
    // the screen's lower edge.
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({-80, 150});  // 40 units from each side
    RectTransform* corner = factory::CreateElement(scene, "Corner", canvas->transform(), {1, 0}, {-20, 20}, {100, 100});
    canvas->UpdateLayout();
    // Matching by width makes the scale depend on the width alone. At 1536 wide it is about 1.422,
    // so a 100 unit margin becomes about 142 pixels.
    float scale = static_cast<float>(s.w) / 1080.0f;
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Rect t = top->WorldRect();
    EXPECT_NEAR(t.center().x, s.w / 2.0f, 1e-3f);
    EXPECT_NEAR(t.yMax(), s.h - 100 * scale, 1e-2f);
    EXPECT_NEAR(t.width, 400 * scale, 1e-2f);
    Rect b = bar->WorldRect();
    EXPECT_NEAR(b.xMin(), 40 * scale, 1e-2f);
    EXPECT_NEAR(b.xMax(), s.w - 40 * scale, 1e-2f);
    EXPECT_NEAR(b.yMin(), 0, 1e-3f);
    Rect c = corner->WorldRect();
    EXPECT_NEAR(c.xMax(), s.w - 20 * scale, 1e-2f);
    EXPECT_NEAR(c.yMin(), 20 * scale, 1e-2f);
    // Each shape gets a fresh canvas, so the old one is removed before the screen changes.
    scene.DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParentsSize) {
  Canvas* canvas = factory::CreateCanvas(scene, "Canvas");
  RectTransform* panel = factory::CreateElement(scene, "Panel", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {600, 400});
  RectTransform* child = factory::CreateElement(scene, "Child", panel->transform(), {0, 0}, {0, 0}, {0, 0});
  // The insets are left and bottom, then right and top.
  child->Stretch({10, 20}, {30, 40});
  canvas->UpdateLayout();
  EXPECT_EQ(child->Size(), Vector2(600 - 40, 400 - 60));
  auto corners = child->GetWorldCorners();
  // Corner 0 is the lower-left one: the panel's left edge is at 540 - 300 = 240 and the inset
  // moves it to 250. Corner 2 is the upper-right one.
  EXPECT_NEAR(corners[0].x, 540 - 300 + 10, 1e-3f);
  EXPECT_NEAR(corners[0].y, 960 - 200 + 20, 1e-3f);
  EXPECT_NEAR(corners[2].x, 540 + 300 - 30, 1e-3f);
  EXPECT_NEAR(corners[2].y, 960 + 200 - 40, 1e-3f);
  // The parent grows: the stretched child grows with it at the next query, without a layout pass.
  panel->SetSizeDelta({800, 400});
  EXPECT_NEAR(child->GetWorldCorners()[2].x, 540 + 400 - 30, 1e-3f);
  // Offsets read back what Stretch set.
  EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
  // Offsets are measured from the anchors towards positive x and y, so insets from the right and
  // top come back negative.
  EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
}

TEST_F(RectTransformTest, WorldToLocalUndoesRotationAndScale) {
  Canvas* canvas = factory::CreateCanvas(scene, "Canvas");
  RectTransform* r = factory::CreateElement(scene, "R", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
  // A quarter turn about z points local +x up the screen and local -y to the right. With the scale
  // of 2, world distances are halved on the way back to local units.
  r->transform()->SetLocalRotation(Euler(0, 0, 90));
  r->transform()->SetLocalScale({2, 2, 1});
  canvas->UpdateLayout();
  Vector2 local;
  ASSERT_TRUE(r->WorldToLocal({540, 960 + 100}, local));  // 100 px up is 50 units along local +x
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(r->ContainsWorldPoint({540 + 90, 960}));     // 45 units along local -y: inside (half 50)
  EXPECT_FALSE(r->ContainsWorldPoint({540 + 110, 960}));   // 55 units: outside
}

TEST_F(RectTransformTest, InsetFromEachEdge) {
  Canvas* canvas = factory::CreateCanvas(scene, "Canvas");
  // The parent's lower-left corner is at the world origin, so expected values read as positions
  // within its 1000x1000 square.
  RectTransform* parent = factory::CreateElement(scene, "P", canvas->transform(), {0, 0}, {0, 0}, {1000, 1000});
  struct Case {
    RectTransform::Edge edge;
    float inset, size;
    Rect expectedWorld;
  } cases[] = {
      {RectTransform::Edge::Left, 10, 100, {10, 450, 100, 100}},
      {RectTransform::Edge::Right, 10, 100, {890, 450, 100, 100}},
      {RectTransform::Edge::Top, 10, 100, {450, 890, 100, 100}},
      {RectTransform::Edge::Bottom, 10, 100, {450, 10, 100, 100}},
  };
  for (const auto& c : cases) {
    RectTransform* r = factory::CreateElement(scene, "C", parent->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Only the axis of the given edge changes. From the right, 1000 - 10 - 100 gives x 890, while
    // y stays centred at (1000 - 100) / 2 = 450.
    r->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
    Rect w = r->WorldRect();
    EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3f) << static_cast<int>(c.edge);
    EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3f) << static_cast<int>(c.edge);
  }
}

}  // namespace
}  // namespace engine::ui
