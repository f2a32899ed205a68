#include "engine/render/MeshCutter.h"

#include "engine/render/PolygonTriangulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace engine {

namespace {

enum Side { kLeftHalf = 0, kRightHalf = 1 };

// A triangle is front-facing along (c - a) x (b - a) in glm's terms: the engine's axes are
// left-handed and its triangles wind counter-clockwise seen from the front (see RecalculateNormals).
Vector3 FrontNormal(const Vector3& a, const Vector3& b, const Vector3& c) { return Cross(c - a, b - a); }

Vertex Interpolate(const Vertex& a, const Vertex& b, float t) {
  Vertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.normal = Normalize(a.normal + (b.normal - a.normal) * t);
  if (v.normal == Vector3(0.0f)) v.normal = a.normal;
  v.color = Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                  a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
  v.uv = a.uv + (b.uv - a.uv) * t;
  return v;
}

// One half being built.
struct Half {
  std::vector<Vertex> vertices;
  std::vector<std::vector<uint32_t>> subs;
  std::vector<int64_t> remap;                       // input vertex -> vertex of this half
  std::unordered_map<uint64_t, uint32_t> onEdge;  // input edge (lower index first) -> cut vertex

  uint32_t Keep(const std::vector<Vertex>& in, uint32_t i) {
    if (remap[i] < 0) {
      remap[i] = static_cast<int64_t>(vertices.size());
      vertices.push_back(in[i]);
    }
    return static_cast<uint32_t>(remap[i]);
  }
  uint32_t Cut(const Vertex& v, uint64_t key) {
    auto [it, added] = onEdge.try_emplace(key, static_cast<uint32_t>(vertices.size()));
    if (added) vertices.push_back(v);
    return it->second;
  }
  bool Empty() const {
    return std::all_of(subs.begin(), subs.end(), [](const auto& s) { return s.empty(); });
  }
};

class Cutter {
 public:
  Cutter(const Mesh& mesh, const Plane& plane, int capSubMesh) : mesh_(mesh), plane_(plane) {
    const auto& in = mesh.Vertices();
    const float size = std::max(Magnitude(mesh.GetBounds().Size()), 1e-6f);
    eps_ = size * 1e-6f;
    distance_.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      float d = plane.SignedDistance(in[i].position);
      distance_[i] = std::abs(d) <= eps_ ? 0.0f : d;
    }
    cap_ = capSubMesh >= 0 ? capSubMesh : mesh.SubMeshCount();
    const size_t subCount = static_cast<size_t>(std::max(mesh.SubMeshCount(), cap_ + 1));
    for (Half& h : halves_) {
      h.subs.resize(subCount);
      h.remap.assign(in.size(), -1);
    }
  }

  MeshCutter::Halves Run() {
    const auto& idx = mesh_.Indices();
    for (int sub = 0; sub < mesh_.SubMeshCount(); ++sub) {
      const Mesh::SubMesh& range = mesh_.GetSubMesh(sub);
      for (uint32_t t = range.indexStart; t + 2 < range.indexStart + range.indexCount; t += 3)
        Triangle(static_cast<size_t>(sub), {idx[t], idx[t + 1], idx[t + 2]});
    }
    Caps();
    MeshCutter::Halves out;
    out.left = Finish(halves_[kLeftHalf]);
    out.right = Finish(halves_[kRightHalf]);
    return out;
  }

 private:
  void Triangle(size_t sub, std::array<uint32_t, 3> t) {
    const auto& in = mesh_.Vertices();
    bool neg = false, pos = false;
    for (uint32_t i : t) {
      neg |= distance_[i] < 0;
      pos |= distance_[i] > 0;
    }
    if (!neg && !pos) {  // lies in the plane: it bounds the half it faces away from
      const Vector3 n = FrontNormal(in[t[0]].position, in[t[1]].position, in[t[2]].position);
      Emit(halves_[Dot(n, plane_.normal) > 0 ? kLeftHalf : kRightHalf], sub, t);
      return;
    }
    if (!pos || !neg) {
      const Side side = neg ? kLeftHalf : kRightHalf;
      Emit(halves_[side], sub, t);
      NotePlanarEdge(t, side);
      return;
    }
    Clip(halves_[kLeftHalf], sub, t, -1.0f);
    Clip(halves_[kRightHalf], sub, t, 1.0f);
    Segment(t);
  }

  void Emit(Half& h, size_t sub, const std::array<uint32_t, 3>& t) {
    const auto& in = mesh_.Vertices();
    for (uint32_t i : t) h.subs[sub].push_back(h.Keep(in, i));
  }

  // An edge of a one-sided triangle that lies in the plane is part of the cut's outline when the
  // triangle across it lies on the other side.
  void NotePlanarEdge(const std::array<uint32_t, 3>& t, Side side) {
    const auto& in = mesh_.Vertices();
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = t[k], b = t[(k + 1) % 3];
      if (distance_[a] != 0 || distance_[b] != 0) continue;
      planarEdges_.push_back({in[a].position, in[b].position, side});
    }
  }

  // The point where edge a-b crosses the plane, computed from its negative end so that both
  // triangles sharing the edge get the same point.
  Vertex Crossing(uint32_t a, uint32_t b) const {
    if (distance_[a] > 0) std::swap(a, b);
    const auto& in = mesh_.Vertices();
    const float t = distance_[a] / (distance_[a] - distance_[b]);
    return Interpolate(in[a], in[b], t);
  }
  static uint64_t EdgeKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
  }

  // The part of a straddling triangle on one side (sign -1 left, +1 right), fanned.
  void Clip(Half& h, size_t sub, const std::array<uint32_t, 3>& t, float sign) {
    const auto& in = mesh_.Vertices();
    std::vector<uint32_t> poly;
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = t[k], b = t[(k + 1) % 3];
      const float da = distance_[a] * sign, db = distance_[b] * sign;
      if (da >= 0) poly.push_back(h.Keep(in, a));
      if ((da > 0 && db < 0) || (da < 0 && db > 0)) poly.push_back(h.Cut(Crossing(a, b), EdgeKey(a, b)));
    }
    for (size_t k = 1; k + 1 < poly.size(); ++k) {
      const Vector3& p0 = h.vertices[poly[0]].position;
      const Vector3& p1 = h.vertices[poly[k]].position;
      const Vector3& p2 = h.vertices[poly[k + 1]].position;
      if (SqrMagnitude(FrontNormal(p0, p1, p2)) <= eps_ * eps_ * eps_ * eps_) continue;  // a sliver through a corner
      h.subs[sub].insert(h.subs[sub].end(), {poly[0], poly[k], poly[k + 1]});
    }
  }

  // The piece of the outline inside a straddling triangle: between its crossings and the corners
  // that lie in the plane.
  void Segment(const std::array<uint32_t, 3>& t) {
    const auto& in = mesh_.Vertices();
    std::vector<Vector3> ends;
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = t[k], b = t[(k + 1) % 3];
      if (distance_[a] == 0) ends.push_back(in[a].position);
      if ((distance_[a] > 0 && distance_[b] < 0) || (distance_[a] < 0 && distance_[b] > 0))
        ends.push_back(Crossing(a, b).position);
    }
    if (ends.size() == 2 && ends[0] != ends[1]) segments_.emplace_back(ends[0], ends[1]);
  }

  // Outline points closer than the tolerance are one point: built-in shapes repeat the points
  // along their seams from sine and cosine, which differ in the last bits. A sweep along x finds
  // the near ones; returns each point's welded index, the welded points in welded_.
  std::vector<uint32_t> WeldAll(const std::vector<Vector3>& points) {
    std::vector<uint32_t> order(points.size()), id(points.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return points[x].x < points[y].x; });
    for (size_t k = 0; k < order.size(); ++k) {
      const Vector3& p = points[order[k]];
      id[order[k]] = static_cast<uint32_t>(welded_.size());
      for (size_t j = k; j-- > 0 && points[order[j]].x >= p.x - eps_;)
        if (SqrMagnitude(points[order[j]] - p) <= eps_ * eps_) {
          id[order[k]] = id[order[j]];
          break;
        }
      if (id[order[k]] == welded_.size()) welded_.push_back(p);
    }
    return id;
  }

  // Chains the outline into loops and closes each half with a cap over them.
  void Caps() {
    std::vector<Vector3> ends;
    for (const auto& [a, b] : segments_) ends.insert(ends.end(), {a, b});
    for (const auto& e : planarEdges_) ends.insert(ends.end(), {e.a, e.b});
    const std::vector<uint32_t> id = WeldAll(ends);
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    for (size_t i = 0; i < segments_.size(); ++i) edges.emplace_back(id[2 * i], id[2 * i + 1]);
    std::map<std::pair<uint32_t, uint32_t>, std::array<int, 2>> planar;
    for (size_t i = 0; i < planarEdges_.size(); ++i) {
      uint32_t a = id[2 * (segments_.size() + i)], b = id[2 * (segments_.size() + i) + 1];
      if (a > b) std::swap(a, b);
      ++planar[{a, b}][planarEdges_[i].side];
    }
    for (const auto& [edge, sides] : planar)
      if (sides[kLeftHalf] > 0 && sides[kRightHalf] > 0) edges.push_back(edge);
    std::erase_if(edges, [](const auto& e) { return e.first == e.second; });
    if (edges.empty()) return;

    std::vector<std::vector<size_t>> at(welded_.size());  // point -> edges
    for (size_t i = 0; i < edges.size(); ++i) {
      at[edges[i].first].push_back(i);
      at[edges[i].second].push_back(i);
    }
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<Vector3>> loops;
    for (size_t first = 0; first < edges.size(); ++first) {
      if (used[first]) continue;
      used[first] = true;
      const uint32_t start = edges[first].first;
      uint32_t cur = edges[first].second;
      std::vector<Vector3> loop{welded_[start]};
      bool closed = false;
      while (!closed) {
        if (cur == start) {
          closed = true;
          break;
        }
        loop.push_back(welded_[cur]);
        size_t step = edges.size();
        for (size_t e : at[cur])
          if (!used[e]) {
            step = e;
            break;
          }
        if (step == edges.size()) break;  // an open outline: no cap over it
        used[step] = true;
        cur = edges[step].first == cur ? edges[step].second : edges[step].first;
      }
      if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
    }
    if (loops.empty()) return;

    // Project onto the plane and triangulate the region the loops bound.
    const Vector3 n = plane_.normal;
    const Vector3 u = Normalize(Cross(n, std::abs(n.y) < 0.9f ? kUp : kRight));
    const Vector3 v = Cross(n, u);
    std::vector<std::vector<Vector2>> flat;
    std::vector<Vector3> points;
    for (const auto& loop : loops) {
      flat.emplace_back();
      for (const Vector3& p : loop) {
        flat.back().emplace_back(Dot(p, u), Dot(p, v));
        points.push_back(p);
      }
    }
    const auto triangles = TriangulateLoops(flat);
    for (Side side : {kLeftHalf, kRightHalf}) {
      Half& h = halves_[side];
      if (h.Empty()) continue;
      const Vector3 outward = side == kLeftHalf ? n : -n;
      const auto base = static_cast<uint32_t>(h.vertices.size());
      for (const Vector3& p : points) {
        Vertex cap;
        cap.position = p;
        cap.normal = outward;
        cap.uv = Vector2(Dot(p, u), Dot(p, v));
        h.vertices.push_back(cap);
      }
      auto& out = h.subs[static_cast<size_t>(cap_)];
      for (const auto& tri : triangles) {
        std::array<uint32_t, 3> c{base + tri[0], base + tri[1], base + tri[2]};
        if (Dot(FrontNormal(h.vertices[c[0]].position, h.vertices[c[1]].position, h.vertices[c[2]].position), outward) < 0)
          std::swap(c[1], c[2]);
        out.insert(out.end(), c.begin(), c.end());
      }
    }
  }

  std::shared_ptr<Mesh> Finish(Half& h) const {
    if (h.Empty()) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(mesh_.Name() + " (cut)");
    mesh->SetData(std::move(h.vertices), h.subs);
    return mesh;
  }

  const Mesh& mesh_;
  Plane plane_;
  float eps_ = 0;
  int cap_ = 0;
  std::vector<float> distance_;
  std::array<Half, 2> halves_;
  std::vector<std::pair<Vector3, Vector3>> segments_;
  struct PlanarEdge {
    Vector3 a, b;
    Side side;
  };
  std::vector<PlanarEdge> planarEdges_;
  std::vector<Vector3> welded_;
};

}  // namespace

MeshCutter::Halves MeshCutter::Cut(const Mesh& mesh, const Plane& plane, int capSubMesh) {
  return Cutter(mesh, plane, capSubMesh).Run();
}

float EnclosedVolume(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  double sum = 0;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vector3& a = v[idx[t]].position;
    const Vector3& b = v[idx[t + 1]].position;
    const Vector3& c = v[idx[t + 2]].position;
    sum += static_cast<double>(Dot(a, FrontNormal(a, b, c)));
  }
  return static_cast<float>(sum / 6.0);
}

}  // namespace engine
