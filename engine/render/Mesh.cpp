/*
 * Fills meshes from vertex and index lists or from JSON text, and turns mesh fields of templates
 * into names and back. All data enters through the single-list SetData, which checks it before
 * replacing anything, then refreshes the bounds and raises the version. The sub-mesh overload
 * joins its lists, calls it and puts its own ranges in afterwards. FromJson makes its own checks
 * first so it can report errors as text, and has normals computed when the file gives none.
 */
#include "engine/render/Mesh.h"

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFactory.h"

#include <atomic>
#include <limits>

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still get different ids. Counting starts at
// 1.
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}

bool Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    Log::Error("mesh {}: {} indices is not a whole number of triangles", name_, indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    // With 4 vertices the highest valid index is 3. The whole list is checked before the first
    // member changes.
    if (i >= vertices.size()) {
      Log::Error("mesh {}: index {} is out of range ({} vertices)", name_, i, vertices.size());
      return false;
    }
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Counts the member, since the parameter has just been moved from. Six indices give one range
  // {0, 6}, whatever sub-meshes there were before.
  subMeshes_ = {SubMesh{0, static_cast<uint32_t>(indices_.size())}};
  RecomputeBounds();
  ++version_;
  return true;
}

bool Mesh::SetData(std::vector<Vertex> vertices, const std::vector<std::vector<uint32_t>>& subMeshIndices) {
  std::vector<uint32_t> all;
  std::vector<SubMesh> ranges;
  for (const auto& list : subMeshIndices) {
    // Checked per list, because the total alone is not enough: lists of 4 and 5 indices add up to
    // 9, yet one triangle would straddle both sub-meshes.
    if (list.size() % 3 != 0) {
      Log::Error("mesh {}: sub-mesh {} has {} indices, not a whole number of triangles", name_, ranges.size(),
                 list.size());
      return false;
    }
    // The start is the joined size before this list is appended: lists of 6, 0 and 3 indices give
    // {0, 6}, {6, 0} and {6, 3}.
    ranges.push_back({static_cast<uint32_t>(all.size()), static_cast<uint32_t>(list.size())});
    all.insert(all.end(), list.begin(), list.end());
  }
  if (!SetData(std::move(vertices), std::move(all))) return false;
  // Must follow SetData, which resets the mesh to one range. With no lists at all that single
  // empty range stays, so the mesh still has a sub-mesh.
  if (!ranges.empty()) subMeshes_ = std::move(ranges);
  return true;
}

std::vector<uint32_t> Mesh::SubMeshIndices(int index) const {
  if (index < 0 || index >= SubMeshCount()) return {};
  const SubMesh& s = subMeshes_[static_cast<size_t>(index)];
  return {indices_.begin() + s.indexStart, indices_.begin() + s.indexStart + s.indexCount};
}

void Mesh::RecalculateNormals() {
  for (auto& v : vertices_) v.normal = Vector3(0.0f);
  // Written as t + 2 < size because size() - 2 would wrap around for an empty list.
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    Vertex& a = vertices_[indices_[t]];
    Vertex& b = vertices_[indices_[t + 1]];
    Vertex& c = vertices_[indices_[t + 2]];
    // World axes are left-handed (z forward): a triangle wound counter-clockwise seen from its
    // front has glm's (right-handed) cross product pointing backwards.
    Vector3 n = Cross(c.position - a.position, b.position - a.position);
    // The cross product is left unnormalized: its length is twice the triangle's area, so larger
    // triangles pull the shared normal further their way.
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (auto& v : vertices_) {
    v.normal = Normalize(v.normal);
    // Catches a zero normal, such as that of a vertex no triangle uses.
    if (v.normal == Vector3(0.0f)) v.normal = kUp;
  }
  // Normals are part of the vertex data, so the GPU copy is stale now; the bounds still hold, as
  // no position moved.
  ++version_;
}

std::vector<Vector3> Mesh::Positions() const {
  std::vector<Vector3> out;
  out.reserve(vertices_.size());
  for (const auto& v : vertices_) out.push_back(v.position);
  return out;
}

void Mesh::RecomputeBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts inside out, so the first vertex sets both corners. The upper one starts at -max()
  // because min() is the smallest positive float.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::FromJson(const std::string& text, std::string& error) {
  auto doc = json::Parse(text, &error);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    error = "expected an object with \"vertices\" and \"indices\"";
    return nullptr;
  }
  auto numbers = [&](const char* key, size_t stride, std::vector<float>& out) -> bool {
    auto it = doc->find(key);
    // A missing key leaves `out` empty and is no error; the caller treats an empty array as not
    // given.
    if (it == doc->end()) return true;
    if (!it->is_array()) {
      error = std::string("'") + key + "' is not an array";
      return false;
    }
    for (const auto& n : *it) {
      if (!n.is_number()) {
        error = std::string("'") + key + "' holds a value that is not a number";
        return false;
      }
      out.push_back(n.get<float>());
    }
    if (out.size() % stride != 0) {
      error = std::string("'") + key + "' does not hold whole groups of " + std::to_string(stride) + " numbers";
      return false;
    }
    return true;
  };
  std::vector<float> pos, nor, col, uv;
  if (!numbers("vertices", 3, pos) || !numbers("normals", 3, nor) || !numbers("colors", 4, col) ||
      !numbers("uv", 2, uv))
    return nullptr;
  size_t count = pos.size() / 3;
  if ((!nor.empty() && nor.size() / 3 != count) || (!col.empty() && col.size() / 4 != count) ||
      (!uv.empty() && uv.size() / 2 != count)) {
    error = "'normals', 'colors' or 'uv' do not match the vertex count";
    return nullptr;
  }
  std::vector<uint32_t> indices;
  if (auto it = doc->find("indices"); it != doc->end() && it->is_array()) {
    for (const auto& n : *it) {
      if (!n.is_number_unsigned() && !(n.is_number_integer() && n.get<int64_t>() >= 0)) {
        error = "'indices' holds a value that is not a non-negative integer";
        return nullptr;
      }
      // Read as 64 bits and compared before narrowing: 4294967296 cut to 32 bits would become 0
      // and pass as valid.
      uint64_t i = n.get<uint64_t>();
      if (i >= count) {
        error = "index " + std::to_string(i) + " is out of range (" + std::to_string(count) + " vertices)";
        return nullptr;
      }
      indices.push_back(static_cast<uint32_t>(i));
    }
  } else {
    error = "'indices' is missing or not an array";
    return nullptr;
  }
  if (indices.size() % 3 != 0) {
    error = "'indices' is not a whole number of triangles";
    return nullptr;
  }
  // Vertices start with the defaults of Vertex, so a file without "colors" gives white and one
  // without "uv" gives (0, 0).
  std::vector<Vertex> vertices(count);
  for (size_t i = 0; i < count; ++i) {
    vertices[i].position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
    if (!nor.empty()) vertices[i].normal = Normalize(Vector3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]));
    if (!col.empty()) vertices[i].color = {col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]};
    if (!uv.empty()) vertices[i].uv = {uv[i * 2], uv[i * 2 + 1]};
  }
  auto mesh = std::make_shared<Mesh>();
  // The result can be ignored, as the checks above already cover both reasons for a refusal.
  mesh->SetData(std::move(vertices), std::move(indices));
  if (nor.empty()) mesh->RecalculateNormals();
  return mesh;
}

void Mesh::RegisterLoader() {
  Assets::RegisterTextLoader(".mesh.json",
                             [](const std::string& text, const std::string& resourcePath,
                                std::string& error) -> std::shared_ptr<Asset> {
                           auto mesh = Mesh::FromJson(text, error);
                           if (mesh) mesh->SetName(resourcePath);
                           return mesh;
                         });
}

namespace {
constexpr std::string_view kBuiltinPrefix = "builtin:";
}

bool ReadValue(const json::Json& j, std::shared_ptr<Mesh>& mesh, json::ReadContext& c) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    mesh = nullptr;
    return true;
  }
  if (!j.is_string()) return c.Fail("expected \"builtin:<Shape>\" or a mesh resource path");
  std::string name = j.get<std::string>();
  if (name.starts_with(kBuiltinPrefix)) {
    // Cuts the 8 characters of the prefix: "builtin:Box" looks up "Box".
    auto builtin = MeshFactory::Builtin(std::string_view(name).substr(kBuiltinPrefix.size()));
    if (!builtin) {
      std::string known;
      for (auto& n : MeshFactory::BuiltinNames()) known += (known.empty() ? "" : ", ") + n;
      return c.Fail("unknown builtin mesh \"" + name + "\" (known: " + known + ")");
    }
    mesh = std::move(builtin);
    return true;
  }
  auto loaded = Assets::Load<Mesh>(name);
  if (!loaded) return c.Fail("cannot load mesh \"" + name + "\"");
  mesh = std::move(loaded);
  return true;
}

void WriteValue(json::Json& j, const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) {
    j = nullptr;
  } else if (!mesh->ResourcePath().empty()) {
    j = mesh->ResourcePath();
  } else if (MeshFactory::Builtin(mesh->Name()) == mesh) {
    // Reached only if the factory returns this very object for the name; a run-time mesh that
    // merely calls itself "Box" is not saved as the builtin.
    j = std::string(kBuiltinPrefix) + mesh->Name();
  } else {
    j = nullptr;  // a mesh made at run time has no name to save
  }
}

}  // namespace engine
