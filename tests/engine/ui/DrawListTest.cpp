/*
 * Checks the vertices and batches a canvas produces, without drawing them. The fixture supplies a
 * canvas and two sprites cut from one atlas; tests add elements, build the list and read
 * positions, uvs, colours and batch state from it. Batches depend on texture, material, clipping
 * and overlap, so the expected counts follow from where elements are placed and in what order they
 * are created.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class DrawListTest : public testing::UiFixture {
 protected:
  // Both sprites share the atlas, so using one or the other does not by itself need a new batch.
  // They cover opposite quarters, which lets uvs tell them apart.
  DrawListTest() {
    canvas = factory::CreateCanvas(scene, "Canvas");
    atlas = std::make_shared<Bitmap>(64, 64, Bitmap::Format::Rgba8);
    a = std::make_shared<Sprite>(atlas, Rect{0, 0, 32, 32});
    b = std::make_shared<Sprite>(atlas, Rect{32, 32, 32, 32});
  }
  // Adds a 100x100 image placed from the canvas's lower-left corner. At the fixture's screen size
  // one unit is one pixel, so pos is also the expected vertex position.
  Image* Img(Vector2 pos, std::shared_ptr<Sprite> s) {
    Image* i = factory::CreateImage(scene, "I", canvas->transform(), {0, 0}, pos, {100, 100});
    i->sprite = std::move(s);
    return i;
  }
  DrawList Build() {
    DrawList list;
    Canvas::BuildAllDrawLists(list);
    return list;
  }
  Canvas* canvas;
  std::shared_ptr<Bitmap> atlas;
  std::shared_ptr<Sprite> a, b;
};

TEST_F(DrawListTest, ElementsInScreenPixelsWithSpriteUvs) {
  Image* img = Img({10, 20}, b);
  img->color = {1, 0, 0, 0.5f};
  DrawList list = Build();
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_EQ(list.batches[0].texture, atlas.get());
  // Vertex 0 is the lower-left corner of a quad and vertex 2 the upper-right one.
  EXPECT_EQ(list.vertices[0].x, 10);
  EXPECT_EQ(list.vertices[0].y, 20);
  EXPECT_EQ(list.vertices[2].x, 110);
  // Sprite b starts at texel 32 of 64, and ends at 64 of 64.
  EXPECT_FLOAT_EQ(list.vertices[0].u, 0.5f);
  EXPECT_FLOAT_EQ(list.vertices[2].v, 1.0f);
  EXPECT_EQ(list.vertices[0].r, 255);
  // Half of 255 is 127.5, rounded up.
  EXPECT_EQ(list.vertices[0].a, 128);
  EXPECT_EQ(list.screenWidth, 1080);
}

// Texts and images interleaved: what batches form, and the drawing order is kept where
// elements overlap.
TEST_F(DrawListTest, BatchesJoinAcrossElementsUnlessAnOverlapForbidsIt) {
  // Apart from each other: image, text, image, text -> one image batch, one text batch.
  for (int i = 0; i < 2; ++i) {
    Img({0, 300.0f * i}, a);
    factory::CreateText(scene, "T", canvas->transform(), {0, 0}, {500, 300.0f * i}, {300, 100}, "关卡");
  }
  DrawList list = Build();
  EXPECT_EQ(list.batches.size(), 2u);
  // An image over the text: it must come after the text, so a third batch.
  Img({520, 300}, a);
  // The new image spans x 520 to 620 and y 300 to 400, inside the second text's 500 to 800.
  // Joining the first image batch would draw it underneath.
  list = Build();
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[2].texture, atlas.get());
}

TEST_F(DrawListTest, OwnMaterialsSplitBatchesAndMasksClip) {
  Image* plain = Img({0, 0}, a);
  Image* gray = Img({200, 0}, a);
  // Asking for the instance gives this image its own material, which splits the batch although the
  // texture is the same.
  gray->MaterialInstance().SetFloat("_GrayScale", 1);
  DrawList list = Build();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[1].material->GetFloat("_GrayScale"), 1);
  EXPECT_EQ(plain->materialForRendering()->GetFloat("_GrayScale"), 0);  // the shared one is untouched

  Image* mask = factory::CreateImage(scene, "Mask", canvas->transform(), {0, 0}, {0, 500}, {100, 100});
  mask->gameObject()->AddComponent<RectMask2D>();
  // This one reaches from (50, 550) to (150, 650), so it sticks out of the mask and is kept but
  // cut. The next starts at x 300, wholly outside.
  Image* inside = factory::CreateImage(scene, "In", mask->transform(), {0, 0}, {50, 50}, {100, 100});
  Image* outside = factory::CreateImage(scene, "Out", mask->transform(), {0, 0}, {300, 0}, {50, 50});
  (void)inside;
  (void)outside;
  list = Build();
  int clipped = 0;
  for (auto& batch : list.batches)
    if (batch.clipped) {
      ++clipped;
      EXPECT_EQ(batch.clipRect, (Rect{0, 500, 100, 100}));
      EXPECT_EQ(batch.indexCount, 12u);  // the mask's own image and the inner one; the outer is dropped
    }
  EXPECT_EQ(clipped, 1);
}

TEST_F(DrawListTest, GroupsFadeAndInactiveObjectsDrawNothing) {
  Image* img = Img({0, 0}, a);
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  DrawList list = Build();
  ASSERT_EQ(list.vertices.size(), 4u);
  // The group sits on the canvas object and multiplies into the image below it: 1 * 0.5 gives 128.
  EXPECT_EQ(list.vertices[0].a, 128);
  img->gameObject()->SetActive(false);
  EXPECT_TRUE(Build().batches.empty());
  canvas->gameObject()->SetActive(false);
  EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(DrawListTest, SlicedImagesKeepTheirBorders) {
  auto sliced = std::make_shared<Sprite>(atlas, Rect{0, 0, 64, 64}, Vector4(16, 16, 16, 16));
  Image* img = Img({0, 0}, sliced);
  img->type = Image::Type::Sliced;
  img->rectTransform()->SetSizeDelta({300, 100});
  DrawList list = Build();
  // Three columns by three rows of pieces, each with four vertices of its own.
  ASSERT_EQ(list.vertices.size(), 9u * 4u);
  // The lower-left corner piece is 16x16 pixels whatever the size.
  EXPECT_EQ(list.vertices[2].x, 16);
  EXPECT_EQ(list.vertices[2].y, 16);
  img->type = Image::Type::Filled;
  img->fillAmount = 0.25f;
  list = Build();
  ASSERT_EQ(list.vertices.size(), 4u);
  // A quarter of the 300 width. The uv is cut at the same share, so the sprite is cropped rather
  // than squeezed.
  EXPECT_FLOAT_EQ(list.vertices[2].x, 75);
  EXPECT_FLOAT_EQ(list.vertices[2].u, 0.25f);
}

}  // namespace
}  // namespace engine::ui
