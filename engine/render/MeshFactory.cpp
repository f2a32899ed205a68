/*
 * Builds simple shapes in code and hands out one shared copy of each by name. A shape function
 * fills a fresh Builder with vertices, joins them by index into triangles and ends with Finish,
 * which settles the winding and moves the data into a mesh. Sphere, Cylinder and Torus repeat
 * their first column of vertices at the end, so that the texture runs on to 1 there instead of
 * jumping back to 0. Builtin calls the shape functions with their default sizes through the table
 * in Makers and keeps the results.
 */
#include "engine/render/MeshFactory.h"

#include <functional>
#include <map>
#include <mutex>

namespace engine {

namespace {

using math::kPi;

// Collects vertices and triangles; Finish() orients every triangle so it faces along its
// vertices' normals, which keeps the winding rule in one place instead of in every shape.
struct Builder {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;
  uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv = Vector2(0.0f)) {
    v.push_back({p, Normalize(n), Color{}, uv});
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
  void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
      const Vector3& a = v[i[t]].position;
      const Vector3& b = v[i[t + 1]].position;
      const Vector3& c = v[i[t + 2]].position;
      Vector3 n = v[i[t]].normal + v[i[t + 1]].normal + v[i[t + 2]].normal;
      // Afterwards the cross product of the edges points against the summed normals, so shapes may
      // list corners in either direction. For Quad's first triangle the cross product is (0, 0, 1)
      // and the normals add up to (0, 0, -3); the dot product is -3 and the order stays.
      if (Dot(glm::cross(b - a, c - a), n) > 0) std::swap(i[t + 1], i[t + 2]);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    // Moving the arrays out leaves the builder spent, so this has to be its last use.
    mesh->SetData(std::move(v), std::move(i));
    return mesh;
  }
  // A ring strip between two rings of `count + 1` vertices starting at r0 and r1.
  void Strip(uint32_t r0, uint32_t r1, int count) {
    // Reads vertex `count` of both rings as well, so each ring must hold its closing vertex;
    // nothing wraps back to the start.
    for (int s = 0; s < count; ++s) QuadIdx(r0 + s, r0 + s + 1, r1 + s + 1, r1 + s);
  }
  // A flat disc facing `normal` at height y.
  void Disc(float y, float radius, const Vector3& normal, int segments) {
    // The disc brings its own rim instead of sharing the side's vertices: a vertex holds one
    // normal, and a shared one would shade the sharp edge as if it were round.
    uint32_t c = Add({0, y, 0}, normal);
    uint32_t first = static_cast<uint32_t>(v.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      Add({radius * std::cos(a), y, radius * std::sin(a)}, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) Tri(c, first + s, first + s + 1);
  }
};

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) {
  Builder b;
  Vector3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vector3 n(0.0f);
      n[axis] = static_cast<float>(sign);
      Vector3 u(0.0f), w(0.0f);
      u[(axis + 1) % 3] = 1;
      w[(axis + 2) % 3] = 1;
      // For size (1, 2, 3), axis 1 and sign 1 the centre is (0, 1, 0), du is (0, 0, 1.5) and dw is
      // (0.5, 0, 0), so the first corner is (-0.5, 1, -1.5). Each face adds its own four corners
      // to keep its normal flat up to the edges.
      Vector3 c = n * h;
      Vector3 du = u * h, dw = w * h;
      uint32_t a = b.Add(c - du - dw, n, {0, 0}), b1 = b.Add(c + du - dw, n, {1, 0}),
               c1 = b.Add(c + du + dw, n, {1, 1}), d = b.Add(c - du + dw, n, {0, 1});
      b.QuadIdx(a, b1, c1, d);
    }
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
  Builder b;
  // The defaults give 17 rows of 25 vertices. A pole is a whole row at one point, so each column
  // keeps its own uv there.
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;  // from the top
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * s / segments;
      Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      b.Add(n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r) b.Strip(r * (segments + 1), (r + 1) * (segments + 1), segments);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments, int rings) {
  Builder b;
  // Height includes both round ends: 2 with radius 0.5 leaves a half length of 0.5. A height below
  // twice the radius is held at 0, which gives a sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  // Two hemispheres, each with `rings` latitude rows, joined by the straight part.
  int rows = 0;
  for (int hemi = 0; hemi < 2; ++hemi) {
    for (int r = 0; r <= rings; ++r) {
      // The first half runs from the pole to the equator and the second from the equator to the
      // other pole. The equator is therefore present twice, at +half and -half, and the strip
      // between those two rows is the straight part.
      float phi = hemi == 0 ? (kPi * 0.5f) * r / rings : kPi * 0.5f + (kPi * 0.5f) * r / rings;
      float y0 = hemi == 0 ? half : -half;
      for (int s = 0; s <= segments; ++s) {
        float theta = 2 * kPi * s / segments;
        Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        b.Add(n * radius + Vector3(0, y0, 0), n);
      }
      ++rows;
    }
  }
  for (int r = 0; r + 1 < rows; ++r) b.Strip(r * (segments + 1), (r + 1) * (segments + 1), segments);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
  Builder b;
  float h = height * 0.5f;
  for (int ring = 0; ring < 2; ++ring) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      Vector3 n(std::cos(a), 0, std::sin(a));
      b.Add(n * radius + Vector3(0, ring == 0 ? h : -h, 0), n, {static_cast<float>(s) / segments, ring == 0 ? 1.0f : 0.0f});
    }
  }
  // The start indices 0 and segments + 1 hold only while the side's two rings are the first
  // vertices added, so the discs come after.
  b.Strip(0, segments + 1, segments);
  b.Disc(h, radius, kUp, segments);
  b.Disc(-h, radius, -kUp, segments);
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Cone(float radius, float height, int segments) {
  Builder b;
  float h = height * 0.5f;
  // Slanted normals: the side's normal leans up by atan(radius / height).
  float len = std::sqrt(radius * radius + height * height);
  float ny = len > 0 ? radius / len : 0, nr = len > 0 ? height / len : 1;
  for (int s = 0; s < segments; ++s) {
    float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments, am = (a0 + a1) * 0.5f;
    // Each segment has its own tip, with the normal of its middle angle, because one shared tip
    // could not lean in every direction. The base corners repeat the neighbour's normals, so
    // shading stays smooth around the side.
    uint32_t tip = b.Add({0, h, 0}, {nr * std::cos(am), ny, nr * std::sin(am)});
    uint32_t p0 = b.Add({radius * std::cos(a0), -h, radius * std::sin(a0)}, {nr * std::cos(a0), ny, nr * std::sin(a0)});
    uint32_t p1 = b.Add({radius * std::cos(a1), -h, radius * std::sin(a1)}, {nr * std::cos(a1), ny, nr * std::sin(a1)});
    b.Tri(tip, p0, p1);
  }
  b.Disc(-h, radius, -kUp, segments);
  return b.Finish("Cone");
}

std::shared_ptr<Mesh> MeshFactory::Torus(float radius, float tube, int segments, int sides) {
  Builder b;
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    Vector3 dir(std::cos(a), 0, std::sin(a));
    for (int k = 0; k <= sides; ++k) {
      float t = 2 * kPi * k / sides;
      // `radius` reaches the middle of the tube: the defaults span from 0.3 to 0.7 from the axis.
      // At t = 0 the normal points outwards, at a quarter turn straight up.
      Vector3 n = dir * std::cos(t) + kUp * std::sin(t);
      b.Add(dir * radius + n * tube, n, {static_cast<float>(s) / segments, static_cast<float>(k) / sides});
    }
  }
  for (int s = 0; s < segments; ++s) b.Strip(s * (sides + 1), (s + 1) * (sides + 1), sides);
  return b.Finish("Torus");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float size, int cells) {
  Builder b;
  // Keeps the divisions below away from zero.
  cells = std::max(1, cells);
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.Add({size * (static_cast<float>(x) / cells - 0.5f), 0, size * (static_cast<float>(z) / cells - 0.5f)}, kUp,
            {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
  for (int z = 0; z < cells; ++z) b.Strip(z * (cells + 1), (z + 1) * (cells + 1), cells);
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshFactory::Quad(float size) {
  Builder b;
  float h = size * 0.5f;
  Vector3 n(0, 0, -1);
  // C++ leaves the order of these four calls open, so the vertex numbers may differ, but each
  // argument is still the index of its own corner.
  b.QuadIdx(b.Add({-h, -h, 0}, n, {0, 0}), b.Add({h, -h, 0}, n, {1, 0}), b.Add({h, h, 0}, n, {1, 1}),
            b.Add({-h, h, 0}, n, {0, 1}));
  return b.Finish("Quad");
}

namespace {
// The lambdas are needed because default arguments are lost when a function is stored as a value.
// std::less<> lets a string_view be looked up without building a string.
const std::map<std::string, std::function<std::shared_ptr<Mesh>()>, std::less<>>& Makers() {
  static const std::map<std::string, std::function<std::shared_ptr<Mesh>()>, std::less<>> makers{
      {"Box", [] { return MeshFactory::Box(); }},         {"Sphere", [] { return MeshFactory::Sphere(); }},
      {"Capsule", [] { return MeshFactory::Capsule(); }}, {"Cylinder", [] { return MeshFactory::Cylinder(); }},
      {"Cone", [] { return MeshFactory::Cone(); }},       {"Torus", [] { return MeshFactory::Torus(); }},
      {"Plane", [] { return MeshFactory::Plane(); }},     {"Quad", [] { return MeshFactory::Quad(); }},
  };
  return makers;
}
}  // namespace

std::shared_ptr<Mesh> MeshFactory::Builtin(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> made;
  // Held while the mesh is built too, so two threads asking for the same name at once get the same
  // instance.
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) return it->second;
  auto maker = Makers().find(name);
  if (maker == Makers().end()) return nullptr;
  auto mesh = maker->second();
  // The key is a copy because the view's text may be gone after the call.
  made.emplace(std::string(name), mesh);
  return mesh;
}

std::vector<std::string> MeshFactory::BuiltinNames() {
  std::vector<std::string> out;
  // The map is sorted, so names come out alphabetically, whether or not their meshes have been
  // made.
  for (auto& [name, _] : Makers()) out.push_back(name);
  return out;
}

}  // namespace engine
