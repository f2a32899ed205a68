/*
 * Places children in a grid of equal cells. The horizontal input pass gathers the children and
 * reports a width; the vertical one derives the row count from the constraint or from the width
 * the group has by then. Positions on both axes are set in the vertical layout pass. The passes
 * must therefore run in that order, with the width settled before the vertical steps.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

namespace {
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

// n cells need only n - 1 gaps, so one spacing is added to the room before dividing: room 320,
// cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding error from losing a
// cell that just fits.
int GridLayoutGroup::CellsThatFit(int axis) const {
  float step = cellSize[axis] + spacing[axis];
  if (step <= 0) return INT_MAX;
  float room = rect()->Size()[axis] - (axis == 0 ? padding.horizontal() : padding.vertical());
  return std::max(1, static_cast<int>(std::floor((room + spacing[axis] + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(rectChildren().size());
  int minColumns, preferredColumns;
  int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = k;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, k);
  } else {
    minColumns = 1;
    // Aims at a square: 7 children give ceil(2.65) = 3 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren().size());
  int k = std::max(1, constraintCount);
  int minRows;
  if (constraint == Constraint::FixedColumnCount) minRows = CeilDiv(count, k);
  else if (constraint == Constraint::FixedRowCount) minRows = k;
  else minRows = CeilDiv(count, CellsThatFit(0));
  float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Widths first; positions need both axes and are set in the vertical pass.
    for (RectTransform* c : children) {
      c->SetAnchors({0, 1}, {0, 1});
      c->SetSizeDelta(cellSize);
    }
    return;
  }
  // Without children the clamps below would get an upper bound of 0 under a lower bound of 1,
  // which std::clamp does not allow.
  if (count == 0) return;
  int k = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = k;
    if (count > cellsX) cellsY = CeilDiv(count, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = k;
    if (count > cellsY) cellsX = CeilDiv(count, cellsY);
  } else {
    cellsX = CellsThatFit(0);
    cellsY = CellsThatFit(1);
  }
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Only cells in use count for the alignment: if 5 columns fit but there are 3 children, the
    // block is 3 wide.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int px, py;
    // Child 5 with 3 cells per line lands at column 2, row 1 when filling rows, and at column 1,
    // row 2 when filling columns.
    if (startAxis == Axis::Horizontal) {
      px = i % perMainAxis;
      py = i / perMainAxis;
    } else {
      px = i / perMainAxis;
      py = i % perMainAxis;
    }
    // Mirrors within the used cells, so with a right-hand corner a short last row starts at the
    // right edge of the block.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

}  // namespace engine::ui
