/*
 * Copies every loop's points into one array and works on indices into it, so the triangles refer
 * to the caller's own numbering. Loops are cleaned and measured, then nested by even-odd depth;
 * each even-depth loop is turned counter-clockwise and its holes clockwise, Bridge splices them
 * into one ring, and EarClip cuts that ring up. Winding has to be settled before those two steps,
 * because the ear test reads the sign of each turn. A single eps, taken from the extent of the
 * input, serves as the tolerance throughout.
 */
#include "engine/render/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct Loop {
  std::vector<uint32_t> points;  // global indices, without repeated neighbours or collinear runs
  double area = 0;               // signed: positive counter-clockwise
  // Even depth is filled area, odd depth a hole.
  int depth = 0;                 // how many other loops contain it
  int parent = -1;               // for a hole: the loop it is a hole in
};

double Distance2(const Vector2& a, const Vector2& b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// With o (0,0), a (2,0), b (0,3) it is 2*3 - 0*0 = 6. Dividing by the length of o-a gives b's
// distance from that line, which is why callers compare it with eps times a length.
double Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
  return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// Shoelace sum: the unit square taken counter-clockwise adds up to 2, so its area is 1; clockwise
// it would be -1.
double SignedArea(const std::vector<Vector2>& pts, const std::vector<uint32_t>& loop) {
  double a = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vector2& p = pts[loop[i]];
    const Vector2& q = pts[loop[(i + 1) % loop.size()]];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return a * 0.5;
}

// Casts a ray towards +x and flips the answer at each edge it crosses. The uneven comparison
// (above, or not above) counts a vertex lying on the ray once and skips horizontal edges, so the
// division never meets b.y == a.y.
bool Inside(const std::vector<Vector2>& pts, const std::vector<uint32_t>& loop, const Vector2& p) {
  bool in = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Vector2& a = pts[loop[i]];
    const Vector2& b = pts[loop[j]];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Drops points equal to their neighbour. Collinear points stay: a cut mesh's cap must share every
// point of its outline with the faces beside it, or the next cut would find gaps.
std::vector<uint32_t> Clean(const std::vector<Vector2>& pts, std::vector<uint32_t> loop, double eps) {
  // After an erase i stays put, since the next point has moved into its slot. The modulo also
  // compares the last point with the first.
  for (size_t i = 0; i < loop.size() && loop.size() >= 2;) {
    if (Distance2(pts[loop[i]], pts[loop[(i + 1) % loop.size()]]) <= eps * eps)
      loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  return loop;
}

// Whether segments ab and cd cross at a point inside both.
bool ProperlyIntersect(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
  // The signs tell on which side of one segment the ends of the other lie. A zero, from touching
  // or collinear segments, does not count as crossing.
  const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SegmentClear(const std::vector<Vector2>& pts, const std::vector<const std::vector<uint32_t>*>& rings, uint32_t from,
                  uint32_t to) {
  const Vector2& a = pts[from];
  const Vector2& b = pts[to];
  for (const auto* ring : rings) {
    for (size_t i = 0; i < ring->size(); ++i) {
      const uint32_t c = (*ring)[i], d = (*ring)[(i + 1) % ring->size()];
      // Edges that start or end at the bridge's own vertices meet it there by construction and
      // must not rule it out.
      if (c == from || c == to || d == from || d == to) continue;
      if (ProperlyIntersect(a, b, pts[c], pts[d])) return false;
    }
  }
  return true;
}

// Joins each hole (clockwise) into the outer ring (counter-clockwise) through a bridge from the
// hole's rightmost point to the nearest outer point it can see.
std::vector<uint32_t> Bridge(const std::vector<Vector2>& pts, std::vector<uint32_t> outer,
                             std::vector<std::vector<uint32_t>> holes) {
  // Gives a position within the hole, not a point index.
  auto rightmost = [&](const std::vector<uint32_t>& h) {
    return static_cast<size_t>(std::max_element(h.begin(), h.end(), [&](uint32_t x, uint32_t y) {
                                 return pts[x].x < pts[y].x;
                               }) - h.begin());
  };
  // Rightmost holes go first. Each merged hole becomes part of the outer ring, so holes further
  // left may bridge to it.
  std::sort(holes.begin(), holes.end(), [&](const auto& x, const auto& y) {
    return pts[x[rightmost(x)]].x > pts[y[rightmost(y)]].x;
  });
  for (size_t h = 0; h < holes.size(); ++h) {
    const std::vector<uint32_t>& hole = holes[h];
    const size_t m = rightmost(hole);
    std::vector<const std::vector<uint32_t>*> rings{&outer};
    // Starts at h so the bridge cannot cut through its own hole either; earlier holes are already
    // part of outer.
    for (size_t k = h; k < holes.size(); ++k) rings.push_back(&holes[k]);
    std::vector<size_t> order(outer.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
      return Distance2(pts[outer[x]], pts[hole[m]]) < Distance2(pts[outer[y]], pts[hole[m]]);
    });
    // The nearest point is used if no candidate has a clear line.
    size_t o = order.front();
    for (size_t candidate : order)
      if (SegmentClear(pts, rings, hole[m], outer[candidate])) {
        o = candidate;
        break;
      }
    // Goes along outer to o, once round the hole from m back to m, then on from o again, so both
    // bridge ends appear twice. Outer 0 1 2 3 with o = 1 and hole 4 5 6 with m = 0 becomes 0 1 4 5
    // 6 4 1 2 3.
    std::vector<uint32_t> merged(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(o) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
    merged.insert(merged.end(), outer.begin() + static_cast<std::ptrdiff_t>(o), outer.end());
    outer = std::move(merged);
  }
  return outer;
}

// Whether p blocks the ear abc: inside it, or on its new edge c-a (clipping would then leave the
// rest of the ring touching itself).
bool Blocks(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c, double eps) {
  if (Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0) return true;
  const double len2 = Distance2(a, c);
  // Projection of p onto c-a, scaled by that edge's length: between 0 and len2 means strictly
  // between the two ends.
  const double along = static_cast<double>(p.x - c.x) * (a.x - c.x) + static_cast<double>(p.y - c.y) * (a.y - c.y);
  return std::abs(Cross(c, a, p)) <= eps * std::sqrt(len2) && along > 0 && along < len2;
}

// Each round clips one ear, shortens the ring by one and starts again from the front. A round
// without an ear ends the work, as another would find the same ring.
void EarClip(const std::vector<Vector2>& pts, std::vector<uint32_t> ring, double eps,
             std::vector<std::array<uint32_t, 3>>& out) {
  // Bridge vertices occur twice in the ring; without this test the second copy could block an ear
  // that uses the first.
  auto same = [&](uint32_t x, uint32_t y) { return x == y || Distance2(pts[x], pts[y]) <= eps * eps; };
  while (ring.size() >= 3) {
    bool clipped = false;
    double area = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const uint32_t a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i], c = ring[(i + 1) % ring.size()];
      const double turn = Cross(pts[a], pts[b], pts[c]);
      // Largest corner seen this round; when no ear is found it tells a flat remainder from one
      // that still covers something.
      area = std::max(area, std::abs(turn));
      // Reflex and collinear corners are no ears; a collinear one joins a triangle later.
      if (turn <= eps * std::sqrt(Distance2(pts[a], pts[c]))) continue;
      bool blocked = false;
      for (uint32_t q : ring) {
        if (same(q, a) || same(q, b) || same(q, c)) continue;
        if (Blocks(pts[q], pts[a], pts[b], pts[c], eps)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      out.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (clipped) continue;
    // Only collinear points left (nothing to cover), or input that touches itself: fan the rest.
    if (area > eps * eps)
      for (size_t i = 1; i + 1 < ring.size(); ++i)
        if (Cross(pts[ring[0]], pts[ring[i]], pts[ring[i + 1]]) > 0) out.push_back({ring[0], ring[i], ring[i + 1]});
    return;
  }
}

}  // namespace

std::vector<std::array<uint32_t, 3>> TriangulateLoops(const std::vector<std::vector<Vector2>>& input) {
  std::vector<Vector2> pts;
  std::vector<Loop> loops;
  Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const auto& l : input) {
    Loop loop;
    for (const Vector2& p : l) {
      loop.points.push_back(static_cast<uint32_t>(pts.size()));
      pts.push_back(p);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    loops.push_back(std::move(loop));
  }
  std::vector<std::array<uint32_t, 3>> out;
  // Must come before the size is taken, as lo and hi still hold their inverted start values
  // without points.
  if (pts.empty()) return out;
  const double size = std::max(static_cast<double>(hi.x - lo.x), static_cast<double>(hi.y - lo.y));
  // A region 10 units across gives 1e-5; the floor keeps eps above zero when all points coincide.
  const double eps = std::max(size * 1e-6, 1e-12);

  for (Loop& l : loops) {
    // Only indices are dropped, never entries of pts, so the numbering handed back stays valid.
    l.points = Clean(pts, std::move(l.points), eps);
    l.area = l.points.size() >= 3 ? SignedArea(pts, l.points) : 0;
  }
  // Done before nesting, because parent stores positions in loops that an erase would shift. Every
  // loop left has at least three points, so front() is valid below.
  std::erase_if(loops, [&](const Loop& l) { return std::abs(l.area) <= eps * eps; });
  // Depth counts the larger loops around a loop's first point: nested areas of 100, 25 and 4 get
  // depths 0, 1 and 2.
  for (size_t i = 0; i < loops.size(); ++i)
    for (size_t j = 0; j < loops.size(); ++j)
      if (i != j && std::abs(loops[j].area) > std::abs(loops[i].area) &&
          Inside(pts, loops[j].points, pts[loops[i].points.front()]))
        ++loops[i].depth;
  for (size_t i = 0; i < loops.size(); ++i) {
    if (loops[i].depth % 2 == 0) continue;
    // Of the containing loops one level up, the smallest becomes the parent.
    for (size_t j = 0; j < loops.size(); ++j)
      if (loops[j].depth == loops[i].depth - 1 && Inside(pts, loops[j].points, pts[loops[i].points.front()]) &&
          (loops[i].parent < 0 || std::abs(loops[j].area) < std::abs(loops[static_cast<size_t>(loops[i].parent)].area)))
        loops[i].parent = static_cast<int>(j);
  }
  for (size_t i = 0; i < loops.size(); ++i) {
    Loop& outer = loops[i];
    // Holes are handled together with their parent; islands have even depth and start a region of
    // their own.
    if (outer.depth % 2 != 0) continue;
    if (outer.area < 0) std::reverse(outer.points.begin(), outer.points.end());
    std::vector<std::vector<uint32_t>> holes;
    for (Loop& h : loops)
      if (h.parent == static_cast<int>(i)) {
        if (h.area > 0) std::reverse(h.points.begin(), h.points.end());
        holes.push_back(h.points);
      }
    EarClip(pts, Bridge(pts, outer.points, std::move(holes)), eps, out);
  }
  return out;
}

}  // namespace engine
