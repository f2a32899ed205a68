/*
 * Runs the layout groups on real element trees and compares the resulting world rectangles with
 * hand-computed ones. Groups are placed at the canvas's lower-left corner, children are added with
 * or without layout hints, and UpdateLayout must run before any rectangle is read. The
 * table-driven tests destroy their group after each case.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class LayoutTest : public testing::UiFixture {
 protected:
  LayoutTest() { canvas = factory::CreateCanvas(scene, "Canvas"); }
  // Anchored at the lower-left corner with no offset, so positions inside the group can be
  // compared with world coordinates directly.
  RectTransform* Group(Vector2 size) {
    return factory::CreateElement(scene, "Group", canvas->transform(), {0, 0}, {0, 0}, size);
  }
  // A negative preferred or flexible width means not set. With neither given no LayoutElement is
  // added; otherwise the preferred height is taken from size.y.
  RectTransform* Child(RectTransform* parent, Vector2 size, float preferredW = -1, float flexibleW = -1) {
    RectTransform* r = factory::CreateElement(scene, "Child", parent->transform(), {0.5f, 0.5f}, {0, 0}, size);
    if (preferredW >= 0 || flexibleW >= 0) {
      auto* le = r->gameObject()->AddComponent<LayoutElement>();
      le->preferredWidthValue = preferredW;
      le->flexibleWidthValue = flexibleW;
      le->preferredHeightValue = size.y;
    }
    return r;
  }
  Canvas* canvas;
};

// Rows of children under a horizontal group: sizes and left edges for the settings of each row.
TEST_F(LayoutTest, HorizontalGroupSharesWidthByPreferredAndFlexibleSizes) {
  // Padding of 20 on both sides leaves 960 of the 1000 width. Centred: the children and gap take
  // 310, so half of the remaining 650 plus 20 gives 345. Flexible: 760 is left over and goes to
  // the second child, 100 + 760 = 860. Force expand: the same 760 is halved, 100 + 380 = 480 each.
  struct Case {
    const char* name;
    bool control, expand;
    float spacing;
    TextAnchor align;
    std::vector<Vector2> pref;  // preferred width, flexible width
    std::vector<float> expectedX, expectedW;
  } cases[] = {
      {"preferred only, left", true, false, 10, TextAnchor::UpperLeft, {{100, -1}, {200, -1}}, {20, 130}, {100, 200}},
      {"preferred only, centred", true, false, 10, TextAnchor::UpperCenter, {{100, -1}, {200, -1}}, {345, 455}, {100, 200}},
      {"flexible takes the surplus", true, false, 0, TextAnchor::UpperLeft, {{100, -1}, {100, 1}}, {20, 120}, {100, 860}},
      {"force expand splits it", true, true, 0, TextAnchor::UpperLeft, {{100, -1}, {100, -1}}, {20, 500}, {480, 480}},
      {"sizes kept without control", false, false, 0, TextAnchor::UpperLeft, {{50, -1}, {70, -1}}, {20, 120}, {100, 100}},
  };
  for (const auto& c : cases) {
    RectTransform* g = Group({1000, 300});
    auto* layout = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->padding = {20, 20, 10, 10};
    layout->spacing = c.spacing;
    // Without control the group only positions the children: they keep their own 100 width and the
    // preferred 50 and 70 are ignored.
    layout->childControlWidth = c.control;
    layout->childForceExpandWidth = c.expand;
    layout->childForceExpandHeight = false;
    layout->childAlignment = c.align;
    std::vector<RectTransform*> kids;
    for (auto p : c.pref) kids.push_back(Child(g, {100, 50}, p.x, p.y));
    canvas->UpdateLayout();
    for (size_t i = 0; i < kids.size(); ++i) {
      Rect w = kids[i]->WorldRect();
      EXPECT_NEAR(w.xMin(), c.expectedX[i], 1e-2f) << c.name << " child " << i;
      EXPECT_NEAR(w.width, c.expectedW[i], 1e-2f) << c.name << " child " << i;
      // The group is 300 high with its bottom at 0, so its top edge is at y 300.
      EXPECT_NEAR(w.yMax(), 300 - 10, 1e-2f) << c.name;  // top padding
    }
    scene.DestroyImmediate(g->gameObject());
  }
}

// The content starts with no height; the fitter takes it from the preferred height the layout
// group reports.
TEST_F(LayoutTest, VerticalListWithSizeFitterGrowsWithItsChildrenAndSkipsInactiveOnes) {
  RectTransform* content = Group({400, 0});
  auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 10;
  layout->padding = {0, 0, 5, 5};
  layout->childForceExpandHeight = false;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(Child(content, {100, 60}, 100, -1));
  rows[2]->gameObject()->SetActive(false);
  canvas->UpdateLayout();
  // Three active rows, two gaps and the padding: 210. The inactive row adds neither height nor a
  // gap.
  EXPECT_NEAR(content->Size().y, 5 + 60 * 3 + 10 * 2 + 5, 1e-3f);
  EXPECT_NEAR(rows[0]->WorldRect().yMax(), content->WorldRect().yMax() - 5, 1e-3f);
  // Row 3 closes up to row 1, one spacing below it, as if row 2 did not exist.
  EXPECT_NEAR(rows[3]->WorldRect().yMax(), rows[1]->WorldRect().yMin() - 10, 1e-3f);
  EXPECT_NEAR(rows[0]->WorldRect().width, 400, 1e-3f);  // force-expanded across
}

// Cells are 100 with gaps of 10, so each step to a neighbour is 110.
TEST_F(LayoutTest, GridPlacesCellsByConstraintAndCorner) {
  struct Case {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    // From the upper right, two columns form a block 210 wide that still sits at the group's left.
    // The first cell is therefore at x 110, not at the group's right edge.
    std::vector<Vector2> expectedTopLeft;  // of children 0..4, group-local from the upper-left, y down
  } cases[] = {
      {"flexible fills rows", GridLayoutGroup::Constraint::Flexible, GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal, {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
      {"two columns", GridLayoutGroup::Constraint::FixedColumnCount, GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal, {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}},
      {"from the upper right", GridLayoutGroup::Constraint::FixedColumnCount, GridLayoutGroup::Corner::UpperRight,
       GridLayoutGroup::Axis::Horizontal, {{110, 0}, {0, 0}, {110, 110}, {0, 110}, {110, 220}}},
      {"columns first", GridLayoutGroup::Constraint::FixedRowCount, GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Vertical, {{0, 0}, {0, 110}, {110, 0}, {110, 110}, {220, 0}}},
  };
  for (const auto& c : cases) {
    // Three columns need 320 and fit in 330; a fourth would need 430. This decides the flexible
    // case, which wraps after three cells.
    RectTransform* g = Group({330, 1000});
    auto* grid = g->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    grid->constraint = c.constraint;
    // Set for every case, though the flexible one does not use it.
    grid->constraintCount = 2;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    std::vector<RectTransform*> kids;
    // Children start at 10x10 so that the width check below proves the grid resized them to its
    // cell size.
    for (int i = 0; i < 5; ++i) kids.push_back(Child(g, {10, 10}));
    canvas->UpdateLayout();
    Rect gw = g->WorldRect();
    for (size_t i = 0; i < kids.size(); ++i) {
      Rect w = kids[i]->WorldRect();
      EXPECT_NEAR(w.xMin() - gw.xMin(), c.expectedTopLeft[i].x, 1e-2f) << c.name << " child " << i;
      // World y points up, so the distance down is taken from the group's top edge.
      EXPECT_NEAR(gw.yMax() - w.yMax(), c.expectedTopLeft[i].y, 1e-2f) << c.name << " child " << i;
      EXPECT_NEAR(w.width, 100, 1e-3f);
    }
    scene.DestroyImmediate(g->gameObject());
  }
}

}  // namespace
}  // namespace engine::ui
