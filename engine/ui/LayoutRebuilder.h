#pragma once
// Runs automatic layout over a tree: sizes are gathered from the leaves up and rects set from the
// root down, first for widths, then for heights (so wrapped texts know their width before they
// report their height).

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
 public:
  static void Rebuild(RectTransform* root);
  // The same, for code that changed a tree and reads its layout before the next frame.
  static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }
};

}  // namespace engine::ui
