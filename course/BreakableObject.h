#pragma once
// An obstacle that shatters into loose physical pieces when it is broken: by the man crashing into
// it and breaking apart (the level's BreakObstacle), by the hero skin flying through it, or by a
// ghost replaying such a crash. The object needs a MeshRenderer with a mesh on its own object;
// its colliders are what the man hits.
//
// Breaking (with ObstacleBreakVersion >= 1): the mesh is cut into at most `pieceCount` pieces,
// finer near the hit (down to 3 % of `pieceSizeGuide` there; pieces four size guides away may
// keep the size guide), each with a convex collider and a rigid body of `pieceWeight`, under the
// level's transform. Each piece gets an impulse at the hit point halfway between "away from the
// hit" and the crash's relative velocity; then the broken event is invoked.
//
// Decisions:
// - An object breaks once. Fifteen body parts touching it in one physics step (or a ghost and
//   the man in one frame) ask for fifteen breaks before the object is gone at the end of the
//   frame; the first one breaks it, the others find it Broken() and do nothing. The object is
//   deactivated at once, so its colliders leave the world before the next step and the man flies
//   on through the gap.
// - "Away from the hit" is measured from the piece's centre in the world, with the object's
//   rotation, so a turned wall's pieces fly the way they face.
// - With ObstacleBreakVersion 0 a break only logs its version; the object stays whole and can be
//   broken later if the value changes (it never does within a run).

#include "engine/assets/AssetJson.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

class IMain;
class ILevel;
namespace engine {
class MeshRenderer;
}

class BreakableObject : public engine::Component {
 public:
  // ---- level content ----
  int32_t id = 0;
  std::shared_ptr<engine::Material> cutFaceMaterial;
  int32_t pieceCount = 5;     // 破片の数: the most pieces the object breaks into
  float pieceSizeGuide = 1;   // 破片のサイズ目安: the size pieces far from the hit may keep
  float pieceWeight = 1;      // 破片の重量: the mass of every piece

  template <class V>
  void Reflect(V& v) {
    v("id", id);
    v("cutFaceMaterial", cutFaceMaterial);
    v("pieceCount", pieceCount);
    v("pieceSizeGuide", pieceSizeGuide);
    v("pieceWeight", pieceWeight);
  }

  // 壊れたときのイベント: listeners invoked after the object broke.
  engine::ui::UiEvent<> brokenEvent;

  // Set by the level at set-up: the game controller, the level, and the parent of the pieces.
  IMain* main = nullptr;
  ILevel* level = nullptr;
  engine::Ref<engine::Transform> pieceParent;

  int32_t Id() const { return id; }
  bool Broken() const { return broken; }
  // The pieces' renderers after the break (they may be gone since).
  const std::vector<engine::Ref<engine::MeshRenderer>>& Pieces() const { return pieces; }

  void ManualStart(IMain* main, ILevel* level, engine::Transform* pieceParent);
  void ManualUpdate(float /*deltaTime*/) {}
  void ManualFixedUpdate(float /*deltaTime*/) {}
  // Shatters the object (once); `relativeVelocity` is the crash's velocity against the object.
  void Break(const engine::Vector3& relativeVelocity, const engine::Vector3& hitPositionInWorld);

  // The push on a piece whose centre is `pieceCentre`: the direction halfway between
  // (pieceCentre - hit) and relativeVelocity, of their mean length.
  static engine::Vector3 PieceImpulse(const engine::Vector3& pieceCentre, const engine::Vector3& hit,
                                      const engine::Vector3& relativeVelocity);

 private:
  bool broken = false;
  std::vector<engine::Ref<engine::MeshRenderer>> pieces;
};
