/*
 * Checks mesh data at its sources: the builtin shapes, direct calls to SetData, and JSON text.
 * Shapes are measured and their winding is compared with their normals, while broken input must be
 * refused without touching what the mesh already holds. A last test covers the box that encloses a
 * transformed box.
 */
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every builtin shape is closed or flat and must face outwards, or back-face culling eats it.
TEST(MeshFactoryTest, BuiltinShapesFaceOutwardsAndHaveTheirUnitSizes) {
  struct Case {
    const char* name;
    Vector3 size;
  };
  const Case cases[] = {{"Box", {1, 1, 1}},      {"Sphere", {1, 1, 1}}, {"Capsule", {1, 2, 1}}, {"Cylinder", {1, 2, 1}},
                        {"Cone", {1, 1, 1}},     {"Torus", {1.4f, 0.4f, 1.4f}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = MeshFactory::Builtin(c.name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh, MeshFactory::Builtin(c.name));  // shared
    EXPECT_GT(mesh->VertexCount(), 0);
    EXPECT_EQ(mesh->Indices().size() % 3, 0u);
    Vector3 size = mesh->GetBounds().Size();
    // The tolerance leaves room for round shapes, whose flat facets may fall slightly short of the
    // full size.
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], c.size[a], 0.02f) << "axis " << a;
    int wrong = 0;
    for (size_t t = 0; t < mesh->Indices().size(); t += 3) {
      const auto& v = mesh->Vertices();
      Vector3 a = v[mesh->Indices()[t]].position, b = v[mesh->Indices()[t + 1]].position,
              d = v[mesh->Indices()[t + 2]].position;
      // Counter-clockwise seen from the front in a left-handed world.
      Vector3 facing = Cross(d - a, b - a);
      // The sum isn't normalised, since only the sign of the dot product counts.
      Vector3 normal = v[mesh->Indices()[t]].normal + v[mesh->Indices()[t + 1]].normal + v[mesh->Indices()[t + 2]].normal;
      // Triangles with almost no area, as can occur at the pole of a sphere, are skipped: their
      // cross product has no useful direction.
      if (SqrMagnitude(facing) > 1e-12f && Dot(facing, normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_EQ(MeshFactory::Builtin("Teapot"), nullptr);
}

TEST(MeshTest, SetDataRefusesBrokenTrianglesAndKeepsTheOldData) {
  LogCapture log;
  Mesh mesh;
  ASSERT_TRUE(mesh.SetData({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 2}));
  uint64_t version = mesh.DataVersion();
  // The indices 1 and 2 lie beyond the single vertex. The next call has valid indices, but two of
  // them don't make a triangle.
  EXPECT_FALSE(mesh.SetData({{{0, 0, 0}}}, {0, 1, 2}));
  EXPECT_FALSE(mesh.SetData({{{0, 0, 0}}, {{1, 0, 0}}}, {0, 1}));
  EXPECT_EQ(mesh.VertexCount(), 3);
  // A refused call must not raise the version, or code that compares versions would take the old
  // data for new.
  EXPECT_EQ(mesh.DataVersion(), version);
  EXPECT_EQ(mesh.GetBounds().Max(), Vector3(1, 1, 0));
  EXPECT_EQ(mesh.Positions().size(), 3u);
}

TEST(MeshTest, JsonMeshesAreCheckedAndGetNormals) {
  std::string error;
  auto mesh = Mesh::FromJson(R"({"vertices": [0,0,0, 1,0,0, 0,0,1], "indices": [0,1,2]})", error);
  ASSERT_TRUE(mesh) << error;
  // Seen from above (x right, z up the screen), 0 -> 1 -> 2 runs counter-clockwise: the face looks up.
  EXPECT_NEAR(mesh->Vertices()[0].normal.y, 1.0f, 1e-5);

  // In order: an index past the end, an incomplete vertex, an incomplete triangle, a negative
  // index, more normals than vertices, a string for a list, a root that isn't an object, and JSON
  // that breaks off.
  const char* bad[] = {
      R"({"vertices": [0,0,0, 1,0,0], "indices": [0,1,2]})",
      R"({"vertices": [0,0,0, 1,0], "indices": []})",
      R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1]})",
      R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,-2]})",
      R"({"vertices": [0,0,0], "normals": [0,1,0, 0,1,0], "indices": []})",
      R"({"vertices": "x", "indices": []})",
      R"([1,2,3])",
      R"({"vertices": [0,0,0])",
  };
  for (const char* text : bad) {
    // The string is reused, so without this an earlier message would hide a case that fails
    // silently.
    error.clear();
    EXPECT_EQ(Mesh::FromJson(text, error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(BoundsTest, TransformedBoxContainsTheRotatedScaledCorners) {
  Bounds b{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  // Scale applies before rotation: the half sizes 1 and 0.5 turned by 45 degrees give (1 + 0.5) /
  // sqrt(2), about 1.06. Rotating first would give about 1.41 on x.
  Matrix4x4 m = TRS({10, 0, 0}, Euler(0, 45, 0), {2, 1, 1});
  Bounds w = b.Transformed(m);
  EXPECT_NEAR(w.center.x, 10, 1e-5);
  // A 2x1 footprint turned 45 degrees spans (2 + 1) / sqrt(2) on x and z.
  EXPECT_NEAR(w.extents.x, 1.5f / std::sqrt(2.0f) * 1.0f + 0.0f, 1e-4);
  EXPECT_NEAR(w.extents.y, 0.5f, 1e-5);
}

}  // namespace
}  // namespace engine
