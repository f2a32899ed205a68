/*
 * Turns the meshes of single UI elements into a short list of batched draws. Begin drops what is
 * pending and stores the screen size, Add culls one element against its clip rectangle and appends
 * it to a pending batch, and Finish joins the pending batches into shared buffers and empties the
 * builder. Indices are rebased twice on this path: from element to batch in Add, and from batch to
 * list in Finish.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Corners run bottom-left, top-left, top-right, bottom-right, and both triangles share the
// diagonal from the first to the third. Indices start at the current vertex count, so a second
// quad uses 4 to 7.
void MeshBuilder::AddQuad(const Rect& r, Vector2 uvMin, Vector2 uvMax, const Color& color) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({{r.xMin(), r.yMin()}, {uvMin.x, uvMin.y}, color});
  vertices.push_back({{r.xMin(), r.yMax()}, {uvMin.x, uvMax.y}, color});
  vertices.push_back({{r.xMax(), r.yMax()}, {uvMax.x, uvMax.y}, color});
  vertices.push_back({{r.xMax(), r.yMin()}, {uvMax.x, uvMin.y}, color});
  indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void DrawListBuilder::Begin(int screenWidth, int screenHeight) {
  pending_.clear();
  width_ = screenWidth;
  height_ = screenHeight;
}

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
bool SameKind(const DrawBatch& a, const DrawBatch& b) {
  return a.texture == b.texture && a.material == b.material && a.clipped == b.clipped &&
         (!a.clipped || a.clipRect == b.clipRect);
}
// Strict comparisons, so rectangles that merely touch do not overlap: with x ranges 0..10 and
// 10..20 the test 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
}  // namespace

void DrawListBuilder::Add(const Bitmap* texture, const UiMaterial* material, bool clipped, const Rect& clipRect,
                          const std::vector<UiVertex>& vertices, const std::vector<uint32_t>& indices) {
  if (vertices.empty() || indices.empty()) return;
  Vector2 mn(vertices[0].position), mx(vertices[0].position);
  for (auto& v : vertices) {
    mn = glm::min(mn, v.position);
    mx = glm::max(mx, v.position);
  }
  Rect bounds = Rect::MinMax(mn, mx);
  if (clipped) {
    // Only the visible part counts for overlap, so a masked-off area cannot keep other elements
    // from batching. The vertices themselves are stored uncut.
    bounds = Rect::Intersect(bounds, clipRect);
    if (bounds.width <= 0 || bounds.height <= 0) return;  // wholly masked
  }
  DrawBatch key;
  key.texture = texture;
  key.material = material;
  key.clipped = clipped;
  key.clipRect = clipped ? clipRect : Rect{};

  // Walk back over the batches drawn after a possible partner; stop at the first one that
  // overlaps this element, since drawing it earlier than that batch would change what shows.
  Pending* target = nullptr;
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    // Tested before the overlap, because an element may cover others in its own batch: it is
    // appended after them and still draws on top.
    if (SameKind(it->key, key)) {
      target = &*it;
      break;
    }
    bool overlaps = false;
    for (const Rect& r : it->rects)
      if (Overlap(r, bounds)) {
        overlaps = true;
        break;
      }
    if (overlaps) break;
  }
  if (!target) {
    pending_.push_back({key, {}, {}, {}});
    target = &pending_.back();
  }
  target->rects.push_back(bounds);
  auto base = static_cast<uint32_t>(target->vertices.size());
  for (auto& v : vertices)
    target->vertices.push_back({v.position.x, v.position.y, v.uv.x, v.uv.y, ToByte(v.color.r), ToByte(v.color.g),
                                ToByte(v.color.b), ToByte(v.color.a)});
  for (uint32_t i : indices) target->indices.push_back(base + i);
}

// Appends to what the list already holds. If 4 vertices and 6 indices are there, the next batch
// gets firstIndex 6 and its local index 0 becomes 4.
void DrawListBuilder::Finish(DrawList& out) {
  out.screenWidth = width_;
  out.screenHeight = height_;
  for (auto& p : pending_) {
    DrawBatch b = p.key;
    auto base = static_cast<uint32_t>(out.vertices.size());
    b.firstIndex = static_cast<uint32_t>(out.indices.size());
    b.indexCount = static_cast<uint32_t>(p.indices.size());
    out.vertices.insert(out.vertices.end(), p.vertices.begin(), p.vertices.end());
    for (uint32_t i : p.indices) out.indices.push_back(base + i);
    out.batches.push_back(b);
  }
  pending_.clear();
}

}  // namespace engine::ui
