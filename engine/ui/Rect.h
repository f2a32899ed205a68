#pragma once
// An axis-aligned rectangle: its lower-left corner and its size (y up).

#include "engine/core/Math.h"

#include <algorithm>

namespace engine::ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const Rect&) const = default;

  static Rect MinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  // The common part of two rectangles (zero size when they do not meet).
  static Rect Intersect(const Rect& a, const Rect& b) {
    Vector2 mn = glm::max(a.min(), b.min());
    Vector2 mx = glm::max(mn, glm::min(a.max(), b.max()));
    return MinMax(mn, mx);
  }
};

}  // namespace engine::ui
