// The cut of a mesh by a plane: both halves closed again (so they can be cut on), every bit of
// volume kept, caps in their own sub-mesh facing out of their half, and the input left alone.
#include "engine/core/Random.h"
#include "engine/render/MeshCutter.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PolygonTriangulator.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <map>

namespace engine {
namespace {

// Directed edges between points (closer than 1e-5 counts as the same point, as along the seams
// of the built-in shapes): in a closed, consistently wound mesh each one is matched by its
// reverse. Returns how many are not.
int OpenEdges(const Mesh& mesh) {
  std::vector<Vector3> points;
  auto id = [&](const Vector3& p) {
    for (size_t i = 0; i < points.size(); ++i)
      if (SqrMagnitude(points[i] - p) < 1e-10f) return i;
    points.push_back(p);
    return points.size() - 1;
  };
  std::map<std::pair<size_t, size_t>, int> count;
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      const size_t a = id(v[idx[t + k]].position), b = id(v[idx[t + (k + 1) % 3]].position);
      if (a == b) continue;
      ++count[{a, b}];
      --count[{b, a}];
    }
  int open = 0;
  for (const auto& [edge, n] : count) open += std::abs(n);
  return open / 2;
}

float Volume(const std::shared_ptr<Mesh>& m) { return m ? EnclosedVolume(*m) : 0.0f; }

TEST(MeshCutterTest, HalvesOfABoxAreClosedKeepTheVolumeAndCapInTheirOwnSubMesh) {
  auto box = MeshFactory::Builtin("Box");
  ASSERT_NEAR(EnclosedVolume(*box), 1.0f, 1e-5f);
  const uint64_t version = box->DataVersion();
  const size_t vertices = box->Vertices().size();
  struct Case {
    const char* what;
    Vector3 normal, through;
    float leftVolume;
  } cases[] = {
      {"through the middle", {1, 0, 0}, {0, 0, 0}, 0.5f},
      {"off centre", {0, 1, 0}, {0, 0.3f, 0}, 0.8f},
      {"slanted", Normalize(Vector3(1, 2, 3)), {0.1f, 0, 0}, -1},
      {"along a diagonal, through two edges", Normalize(Vector3(1, 0, -1)), {0, 0, 0}, 0.5f},
      {"through a corner only", Normalize(Vector3(1, 1, 1)), {0.5f, 0.5f, 0.5f}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto halves = MeshCutter::Cut(*box, Plane::Through(c.normal, c.through), 1);
    ASSERT_TRUE(halves.left);
    if (c.leftVolume >= 0) {
      EXPECT_NEAR(Volume(halves.left), c.leftVolume, 1e-4f);
    }
    EXPECT_NEAR(Volume(halves.left) + Volume(halves.right), 1.0f, 1e-4f);
    for (const auto& half : {halves.left, halves.right}) {
      if (!half) continue;
      EXPECT_GT(EnclosedVolume(*half), 0) << "a half faces inwards";
      EXPECT_EQ(OpenEdges(*half), 0);
      ASSERT_EQ(half->SubMeshCount(), 2);
      // Every cap triangle lies in the plane and faces out of its half.
      const float side = half == halves.left ? 1.0f : -1.0f;
      auto cap = half->SubMeshIndices(1);
      EXPECT_EQ(cap.empty(), c.leftVolume == 1.0f);
      for (uint32_t i : cap) {
        EXPECT_NEAR(Plane::Through(c.normal, c.through).SignedDistance(half->Vertices()[i].position), 0, 1e-5f);
        EXPECT_NEAR(Dot(half->Vertices()[i].normal, c.normal), side, 1e-5f);
      }
      for (uint32_t i : half->SubMeshIndices(0))
        EXPECT_LE(side * Plane::Through(c.normal, c.through).SignedDistance(half->Vertices()[i].position), 1e-5f);
    }
  }
  EXPECT_EQ(box->DataVersion(), version) << "the shared box was changed";
  EXPECT_EQ(box->Vertices().size(), vertices);
}

TEST(MeshCutterTest, APlaneThatMissesOrOnlyTouchesLeavesOneWholeCopy) {
  auto box = MeshFactory::Builtin("Box");
  for (float at : {2.0f, 0.5f}) {  // beyond the box, and along its top face
    SCOPED_TRACE(at);
    auto halves = MeshCutter::Cut(*box, Plane::Through(kUp, {0, at, 0}), 1);
    ASSERT_TRUE(halves.left);
    EXPECT_FALSE(halves.right);
    EXPECT_NE(halves.left, box);
    EXPECT_NEAR(Volume(halves.left), 1.0f, 1e-5f);
    EXPECT_EQ(halves.left->TriangleCount(), box->TriangleCount());
    EXPECT_EQ(OpenEdges(*halves.left), 0);
  }
  auto below = MeshCutter::Cut(*box, Plane::Through(kUp, {0, -0.5f, 0}), 1);
  EXPECT_FALSE(below.left);
  ASSERT_TRUE(below.right);
  EXPECT_NEAR(Volume(below.right), 1.0f, 1e-5f);
}

// A ring cut across its hole gives a ring-shaped cap: the inner outline is a hole in the outer.
TEST(MeshCutterTest, ACutAcrossAHoleCapsARing) {
  auto torus = MeshFactory::Builtin("Torus");
  const float whole = EnclosedVolume(*torus);
  ASSERT_GT(whole, 0);
  auto halves = MeshCutter::Cut(*torus, Plane::Through(kUp, {0, 0.01f, 0}), 1);
  ASSERT_TRUE(halves.left && halves.right);
  EXPECT_NEAR(Volume(halves.left) + Volume(halves.right), whole, whole * 1e-4f);
  EXPECT_EQ(OpenEdges(*halves.left), 0);
  EXPECT_EQ(OpenEdges(*halves.right), 0);
  // The cap covers the ring only, not the hole: its area is that of the ring's cross-section.
  float area = 0;
  const auto& v = halves.left->Vertices();
  auto cap = halves.left->SubMeshIndices(1);
  for (size_t t = 0; t < cap.size(); t += 3)
    area += 0.5f * Magnitude(Cross(v[cap[t + 2]].position - v[cap[t]].position, v[cap[t + 1]].position - v[cap[t]].position));
  const float ring = math::kPi * (0.7f * 0.7f - 0.3f * 0.3f);
  EXPECT_NEAR(area, ring, ring * 0.05f);
  // A cut across the ring's tube crosses it twice: two separate caps.
  auto across = MeshCutter::Cut(*torus, Plane::Through(kRight, {0, 0, 0}), 1);
  EXPECT_NEAR(Volume(across.left) + Volume(across.right), whole, whole * 1e-4f);
  EXPECT_EQ(OpenEdges(*across.left), 0);
}

// Pieces are cut again and again: each cut must leave meshes the next one can close.
TEST(MeshCutterTest, RepeatedRandomCutsOfASphereKeepEveryBitOfVolume) {
  Random::InitState(7);
  auto sphere = MeshFactory::Builtin("Sphere");
  const float whole = EnclosedVolume(*sphere);
  std::vector<std::shared_ptr<Mesh>> pieces{sphere};
  for (int round = 0; round < 4; ++round) {
    std::vector<std::shared_ptr<Mesh>> next;
    for (const auto& p : pieces) {
      const Vector3 c = p->GetBounds().center;
      auto halves = MeshCutter::Cut(*p, Plane::Through(Random::OnUnitSphere(), c + Random::InsideUnitSphere() * 0.05f), 1);
      for (const auto& h : {halves.left, halves.right})
        if (h) next.push_back(h);
    }
    pieces = std::move(next);
  }
  EXPECT_GE(pieces.size(), 12u);
  float sum = 0;
  int open = 0;
  for (const auto& p : pieces) {
    EXPECT_GT(EnclosedVolume(*p), 0);
    sum += EnclosedVolume(*p);
    open += OpenEdges(*p);
  }
  EXPECT_NEAR(sum, whole, whole * 1e-3f);
  EXPECT_EQ(open, 0);
}

TEST(PolygonTriangulatorTest, ConcaveOutlinesAndHolesAreCoveredExactly) {
  auto area = [](const std::vector<std::vector<Vector2>>& loops) {
    std::vector<Vector2> pts;
    for (const auto& l : loops) pts.insert(pts.end(), l.begin(), l.end());
    float a = 0;
    for (const auto& t : TriangulateLoops(loops)) {
      const Vector2 p = pts[t[0]], q = pts[t[1]], r = pts[t[2]];
      const float twice = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
      EXPECT_GT(twice, 0) << "a triangle runs clockwise";
      a += twice * 0.5f;
    }
    return a;
  };
  // An L shape (concave), clockwise, with a collinear point on one edge.
  EXPECT_NEAR(area({{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {1, 0}}}), 3, 1e-5f);
  // A 4 x 4 square with a 2 x 2 hole and an island of 1 x 1 in the hole.
  EXPECT_NEAR(area({{{0, 0}, {4, 0}, {4, 4}, {0, 4}},
                    {{1, 1}, {3, 1}, {3, 3}, {1, 3}},
                    {{1.5f, 1.5f}, {2.5f, 1.5f}, {2.5f, 2.5f}, {1.5f, 2.5f}}}),
              16 - 4 + 1, 1e-4f);
  EXPECT_TRUE(TriangulateLoops({{{0, 0}, {1, 1}, {2, 2}}}).empty()) << "a flat outline covers nothing";
}

TEST(SubMeshTest, RangesFollowTheListsAndRenderersPickAMaterialEach) {
  Mesh mesh;
  std::vector<Vertex> v(4);
  ASSERT_TRUE(mesh.SetData(v, std::vector<std::vector<uint32_t>>{{0, 1, 2}, {}, {1, 2, 3, 0, 1, 3}}));
  ASSERT_EQ(mesh.SubMeshCount(), 3);
  EXPECT_EQ(mesh.GetSubMesh(0), (Mesh::SubMesh{0, 3}));
  EXPECT_EQ(mesh.GetSubMesh(1), (Mesh::SubMesh{3, 0}));
  EXPECT_EQ(mesh.GetSubMesh(2), (Mesh::SubMesh{3, 6}));
  EXPECT_EQ(mesh.SubMeshIndices(2), (std::vector<uint32_t>{1, 2, 3, 0, 1, 3}));
  EXPECT_EQ(mesh.Indices().size(), 9u);
  EXPECT_FALSE(mesh.SetData(v, std::vector<std::vector<uint32_t>>{{0, 1}})) << "not whole triangles";
  EXPECT_EQ(mesh.SubMeshCount(), 3) << "a refused set keeps the old data";
  ASSERT_TRUE(mesh.SetData(v, std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(mesh.SubMeshCount(), 1);

  Scene scene;
  auto* r = scene.CreateObject("piece")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->MaterialForSubMesh(0), nullptr);
  auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
  r->SetSharedMaterials({a, b});
  EXPECT_EQ(r->MaterialForSubMesh(0), a.get());
  EXPECT_EQ(r->MaterialForSubMesh(1), b.get());
  EXPECT_EQ(r->MaterialForSubMesh(5), b.get()) << "beyond the list: the last material";
  EXPECT_EQ(r->SharedMaterials().size(), 2u);
  r->SetSharedMaterials({});
  EXPECT_TRUE(r->SharedMaterials().empty());
}

}  // namespace
}  // namespace engine
