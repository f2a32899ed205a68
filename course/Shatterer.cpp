/*
 * Turns one rendered object into many in two stages. ShatterMesh works on mesh data alone, passing
 * meshes through a queue: each one taken is either finished or handed to RandomSplitMesh, whose
 * halves rejoin the queue. Shatter then wraps the finished meshes in scene objects that copy the
 * target's pose and settings, and removes the target last. The sub-mesh index for cut faces ties
 * the stages together, since it is also the slot of the cap material.
 */
#include "course/Shatterer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshCutter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

using engine::Mesh;
using engine::Vector3;

// Moves the front entry out before popping it, so the caller becomes the owner of its mesh. On an
// empty queue `out` is left untouched.
bool Shatterer::TryDequeue(std::deque<Pending>& queue, Pending& out) {
  if (queue.empty()) return false;
  out = std::move(queue.front());
  queue.pop_front();
  return true;
}

std::shared_ptr<Mesh> Shatterer::CopyWithSubMeshes(const Mesh& mesh, int subMeshCount) {
  // Taking the larger count keeps all the source's sub-meshes even when it has more than were
  // asked for.
  std::vector<std::vector<uint32_t>> subs(static_cast<size_t>(std::max(mesh.SubMeshCount(), subMeshCount)));
  for (int i = 0; i < mesh.SubMeshCount(); ++i) subs[static_cast<size_t>(i)] = mesh.SubMeshIndices(i);
  auto copy = std::make_shared<Mesh>();
  copy->SetName(mesh.Name() + " (piece)");
  copy->SetData(mesh.Vertices(), subs);
  return copy;
}

void Shatterer::RandomSplitMesh(const Mesh& mesh, const Vector3& scale, int cutFaceSubMeshIndex,
                                std::shared_ptr<Mesh>& left, std::shared_ptr<Mesh>& right) {
  const Vector3 c = mesh.GetBounds().center, e = mesh.GetBounds().extents;
  const float sx = scale.x * 2 * e.x, sy = scale.y * 2 * e.y, sz = scale.z * 2 * e.z;
  Vector3 main = engine::kUp, tilt = engine::kRight;
  // Compares full sizes after scaling. Ties go to x first, then z, so a cube is cut across x; up
  // remains only when y is strictly the longest.
  if (sx >= sy && sx >= sz) {
    main = engine::kRight;
    tilt = engine::kForward;
  } else if (sz >= sx && sz >= sy) {
    main = engine::kForward;
    tilt = engine::kRight;
  }
  const float tiltAngle = engine::Random::Range(0.0f, 40.0f);
  const float spin = engine::Random::Range(-180.0f, 180.0f);
  // The tilt comes first and the spin second: spinning about the main axis changes which way the
  // normal leans but not how far it leans.
  const Vector3 n0 = engine::AngleAxis(spin, main) * (engine::AngleAxis(tiltAngle, tilt) * main);
  // Limits how far the plane moves from the centre. For half-sizes (1, 2, 1) and an untilted
  // normal along y, reach is 0.6, so the cut stays within 0.6 of the middle.
  const float reach = 0.3f * engine::Dot(e, n0);
  const float offset = engine::Random::Range(-reach, reach);
  const engine::Plane plane = engine::Plane::Through(engine::Normalize(n0), c + n0 * offset);
  engine::MeshCutter::Halves halves = engine::MeshCutter::Cut(mesh, plane, cutFaceSubMeshIndex);
  left = std::move(halves.left);
  right = std::move(halves.right);
}

std::vector<std::shared_ptr<Mesh>> Shatterer::ShatterMesh(const Mesh& target, const Vector3& scale,
                                                           int cutFaceSubMeshIndex,
                                                           const Vector3& influencePointInLocalSpace,
                                                           float influenceDistance, float maxSize, float minSize,
                                                           int maxCount) {
  std::vector<std::shared_ptr<Mesh>> result;
  if (target.Indices().empty()) return result;
  std::deque<Pending> queue;
  // The copy needs the cut-face sub-mesh from the start: index 2 asks for at least 3 sub-meshes.
  queue.push_back({CopyWithSubMeshes(target, cutFaceSubMeshIndex + 1), 0});
  // Every mesh is queued, finished or the one in hand, so their sum is the piece count.
  auto count = [&] { return static_cast<int>(queue.size() + result.size()) + 1; };
  // A budget shared by all meshes, spent on misses too: a maxCount of 10 allows 40 cuts.
  int cutsLeft = std::max(maxCount, 1) * kMaxCutsPerPiece;
  // Scaling the impact point and, below, each centre means that influenceDistance, minSize and
  // maxSize are all measured at the object's scaled size, not in raw mesh units.
  const Vector3 influence = engine::Scale(scale, influencePointInLocalSpace);
  Pending p;
  while (TryDequeue(queue, p)) {
    const Vector3 c = p.mesh->GetBounds().center, e = p.mesh->GetBounds().extents;
    const float d = engine::Distance(influence, engine::Scale(scale, c));
    // With no influence distance every mesh gets the full maxSize, and the division by zero is
    // avoided.
    const float t = influenceDistance > 0 ? engine::math::Clamp01(d / influenceDistance) : 1.0f;
    // With minSize 0.2 and maxSize 1, a mesh at half the influence distance has t = 0.5 and a
    // limit of 0.2 + 0.8 * 0.25 = 0.4.
    const float limit = minSize + (maxSize - minSize) * t * t;
    const bool large = 2 * e.z * scale.z > limit || 2 * e.x * scale.x > limit || 2 * e.y * scale.y > limit;
    // A cut adds one piece, hence the strict count test. Finishing a mesh leaves the count
    // unchanged, so once maxCount is reached the rest of the queue drains through here uncut.
    if (!(count() < maxCount && large && cutsLeft > 0 && p.misses < kMaxMisses)) {
      result.push_back(std::move(p.mesh));
      continue;
    }
    --cutsLeft;
    std::shared_ptr<Mesh> left, right;
    RandomSplitMesh(*p.mesh, scale, cutFaceSubMeshIndex, left, right);
    if (left && right) {
      // Halves join the back with a fresh miss count, so meshes already waiting are looked at
      // first and the cuts spread over the whole object.
      queue.push_back({std::move(left), 0});
      queue.push_back({std::move(right), 0});
    } else {
      // The plane missed (or the mesh holds nothing to cut): try again later, the mesh as it was.
      queue.push_back({std::move(p.mesh), p.misses + 1});
    }
  }
  return result;
}

std::vector<engine::MeshRenderer*> Shatterer::Shatter(engine::MeshRenderer* target, engine::Transform* parent,
                                                       const std::shared_ptr<engine::Material>& capMaterial,
                                                       const Vector3& influencePointInLocalSpace, float influenceDistance,
                                                       float maxSize, float minSize, int maxCount, float mass,
                                                       bool useMeshCollider) {
  std::vector<engine::MeshRenderer*> pieces;
  if (!target) return pieces;
  engine::GameObject* source = target->gameObject();
  if (!target->GetMesh()) {
    engine::Log::Error("Shatterer: \"{}\" has no mesh to break; it stays whole", source->Name());
    return pieces;
  }
  std::vector<std::shared_ptr<engine::Material>> materials;
  // Null slots are kept so that the later materials stay at their indices.
  for (const auto& m : target->SharedMaterials()) materials.push_back(m ? std::make_shared<engine::Material>(*m) : nullptr);
  // Guarantees a slot before the cap, so cut faces never share sub-mesh 0 with the outer surface.
  if (materials.empty()) materials.push_back(nullptr);
  const int capIndex = static_cast<int>(materials.size());
  materials.push_back(capMaterial);

  engine::Transform* from = target->transform();
  const Vector3 scale = from->LocalScale(), position = from->Position();
  const engine::Quaternion rotation = from->Rotation();
  const auto meshes = ShatterMesh(*target->GetMesh(), scale, capIndex, influencePointInLocalSpace, influenceDistance,
                                  maxSize, minSize, maxCount);
  engine::Scene* scene = source->scene();
  for (const auto& mesh : meshes) {
    if (!mesh) continue;
    engine::GameObject* go = scene->CreateObject("Shattered Mesh", parent);
    go->SetLayer(source->Layer());
    go->SetTag(source->Tag());
    go->transform()->SetLocalScale(scale);
    go->transform()->SetPositionAndRotation(position, rotation);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterials(materials);
    r->castShadows = target->castShadows;
    r->receiveShadows = target->receiveShadows;
    if (useMeshCollider) {
      go->AddComponent<engine::MeshCollider>()->SetConvexVertices(mesh->Positions());
    } else {
      auto* box = go->AddComponent<engine::BoxCollider>();
      // The piece's origin is the target's, not its own middle, so the box has to be moved to the
      // bounds' centre.
      box->SetCenter(mesh->GetBounds().center);
      box->SetSize(mesh->GetBounds().Size() * 0.3f);
    }
    go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    pieces.push_back(r);
  }
  // Comes after the loop because each piece still reads the layer, tag and shadow settings from
  // the target.
  source->SetActive(false);
  scene->Destroy(source);
  return pieces;
}
