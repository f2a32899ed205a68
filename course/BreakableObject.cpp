/*
 * Cuts an obstacle's mesh into pieces and pushes each one away. ManualStart stores the links that
 * Break uses later. Break checks that it may and can shatter, sets the broken flag, has Shatterer
 * make the pieces, applies PieceImpulse to each and then invokes the event.
 */
#include "course/BreakableObject.h"

#include "course/Shatterer.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "player/IMain.h"
#include "services/AbTests.h"

void BreakableObject::ManualStart(IMain* main_, ILevel* level_, engine::Transform* pieceParent_) {
  main = main_;
  level = level_;
  pieceParent = pieceParent_;
}

engine::Vector3 BreakableObject::PieceImpulse(const engine::Vector3& pieceCentre, const engine::Vector3& hit,
                                              const engine::Vector3& relativeVelocity) {
  // An offset of (2, 0, 0) and a velocity of (0, 4, 0) give a push of length 3 at 45 degrees
  // between them.
  return engine::Slerp(pieceCentre - hit, relativeVelocity, 0.5f);
}

void BreakableObject::Break(const engine::Vector3& relativeVelocity, const engine::Vector3& hitPositionInWorld) {
  if (broken) return;
  // The default settings stand in when no controller was given, so Break also works before
  // ManualStart.
  static const AbTests defaults;
  const int version = (main ? main->GetAbTests() : defaults).ObstacleBreakVersion();
  engine::Log::Info("ObstacleBreakVersion: {0}", version);
  if (version <= 0) return;
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer || !renderer->GetMesh()) {
    engine::Log::Error("BreakableObject {} \"{}\": no mesh to break; it stays whole", id, name());
    return;
  }
  // Set only after the version and mesh checks, so a refused break can be tried again, yet before
  // the event, so a listener that calls Break returns at once.
  broken = true;
  engine::Transform* t = transform();
  // The hit is passed to the cutter in the object's own space, while the impulses below use the
  // world position.
  const engine::Vector3 p = t->InverseTransformPoint(hitPositionInWorld);
  const float guide = pieceSizeGuide;
  for (engine::MeshRenderer* piece : Shatterer::Shatter(renderer, pieceParent.Get(), cutFaceMaterial, p, 4 * guide, guide,
                                                        0.03f * guide, pieceCount, pieceWeight, true)) {
    // The piece is listed before the rigid body test, so Pieces() also includes one that gets no
    // push.
    pieces.emplace_back(piece);
    auto* rb = piece->GetComponent<engine::Rigidbody>();
    if (!rb) continue;
    const engine::Vector3 centre = piece->transform()->TransformPoint(piece->GetMesh()->GetBounds().center);
    rb->AddForceAtPosition(PieceImpulse(centre, hitPositionInWorld, relativeVelocity), hitPositionInWorld,
                           engine::ForceMode::Impulse);
  }
  brokenEvent.Invoke();
}
