#pragma once
// Procedural meshes with normals, the shapes templates name as "builtin:Box" and so on. Sizes
// follow the usual unit shapes: Box 1x1x1, Sphere of diameter 1, Capsule and Cylinder of height 2
// and radius 0.5 along y, Cone of height 1 and base radius 0.5 along y (base at y = -0.5), Torus
// of radius 0.5 and tube radius 0.2 around y, Plane 10x10 facing up, Quad 1x1 facing -z (the camera).
// Triangles wind counter-clockwise seen from their front, like every mesh of the engine.

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MeshFactory {
 public:
  static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20, int rings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.2f, int segments = 32, int sides = 12);
  static std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);
  static std::shared_ptr<Mesh> Quad(float size = 1.0f);

  // The shared instance of a builtin shape by name ("Box", "Sphere", ...), made on first use;
  // null for an unknown name.
  static std::shared_ptr<Mesh> Builtin(std::string_view name);
  static std::vector<std::string> BuiltinNames();
};

}  // namespace engine
