#include "course/CourseHooksInstall.h"

#include "course/BreakableObject.h"
#include "course/Coin.h"
#include "course/DestroyerObject.h"
#include "course/Gate.h"
#include "course/Shatterer.h"
#include "course/SoftWall.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "player/CourseHooks.h"
#include "player/ManPart.h"

namespace {

// The shield's pieces start around the man it protected: they must not shove him (nor count as
// blows against him), so their layer does not meet his. That needs the shield on a layer of its
// own; a template that shares the man's layer gets pieces that do collide, and a log line. They
// burst outwards from the shield's centre, so the shield reads as shattered, not as a cracked
// ball falling off the man.
void BurstAwayFromTheMan(const std::vector<engine::MeshRenderer*>& pieces, engine::Transform* parent,
                         const engine::Vector3& centre) {
  constexpr float kBurstSpeed = 3;  // m/s
  for (engine::MeshRenderer* piece : pieces) {
    auto* body = piece->GetComponent<engine::Rigidbody>();
    const engine::Vector3 out =
        engine::Normalize(piece->transform()->TransformPoint(piece->GetMesh()->GetBounds().center) - centre);
    if (body) body->AddForce(out * kBurstSpeed, engine::ForceMode::VelocityChange);
  }
  if (pieces.empty() || !parent) return;
  ManPart* part = parent->gameObject()->GetComponentInChildren<ManPart>();
  if (!part) return;
  const int manLayer = part->gameObject()->Layer(), pieceLayer = pieces.front()->gameObject()->Layer();
  if (manLayer == pieceLayer) {
    engine::Log::Warning("the shield's pieces share the man's layer {}; they will push him", manLayer);
    return;
  }
  // Setting it drops every pair of those layers in the world (the man's ground contacts too), so
  // only when it is not set yet; the shipped layers are set when the level starts.
  if (!engine::Physics::GetIgnoreLayerCollision(manLayer, pieceLayer))
    engine::Physics::IgnoreLayerCollision(manLayer, pieceLayer, true);
}

}  // namespace

void InstallCourseHooks(CourseHooks& hooks) {
  // The player templates put the man on "Player" and the barrier skin's shield on "Shield".
  const int man = engine::Layers::Define("Player"), shield = engine::Layers::Define("Shield");
  if (man >= 0 && shield >= 0 && !engine::Physics::GetIgnoreLayerCollision(man, shield))
    engine::Physics::IgnoreLayerCollision(man, shield, true);

  hooks.findGate = [](engine::GameObject& go) { return go.GetComponentInParent<Gate>(); };
  hooks.passGate = [](Gate& gate) -> std::optional<CourseHooks::GatePass> {
    if (gate.Done || !gate.Validate()) return std::nullopt;
    gate.Done = true;
    return CourseHooks::GatePass{static_cast<int32_t>(gate.Type()), gate.Parameters()};
  };
  hooks.findDestroyer = [](engine::GameObject& go) { return go.GetComponent<DestroyerObject>(); };
  hooks.destroyerEffect = [](DestroyerObject& d) { return d.DestroyedEffectTemplate(); };
  // A coin's solid sphere is only there to report the pick-up; flying into it must not hurt like a
  // rock would (at flying speed one coin would otherwise break the chest). Walls marked soft (on
  // themselves or an object above them) never hurt either.
  hooks.isSoftWall = [](engine::GameObject& go) {
    return go.GetComponentInParent<Coin>() != nullptr || go.GetComponentInParent<SoftWall>() != nullptr;
  };

  // A broken object is gone for the man even before it leaves the scene at the end of the frame.
  hooks.findBreakable = [](engine::GameObject& go) -> BreakableObject* {
    BreakableObject* b = go.GetComponentInParent<BreakableObject>();
    return b && !b->Broken() ? b : nullptr;
  };
  hooks.breakableId = [](BreakableObject& b) { return b.Id(); };
  hooks.breakBreakable = [](BreakableObject& b, const engine::Vector3& relativeVelocity,
                            const engine::Vector3& hitPosition) { b.Break(relativeVelocity, hitPosition); };
  // The shield bursts from its centre into up to fifteen pieces of 10 cm to 1 m.
  hooks.shatterShield = [](engine::Transform& shield, engine::Transform* parent,
                           std::shared_ptr<engine::Material> capMaterial) {
    auto* renderer = shield.gameObject()->GetComponentInChildren<engine::MeshRenderer>();
    if (!renderer) {
      engine::Log::Warning("the shield \"{}\" has nothing to shatter; it is hidden", shield.gameObject()->Name());
      shield.gameObject()->SetActive(false);
      return;
    }
    const engine::Vector3 centre = shield.Position();
    auto pieces = Shatterer::Shatter(renderer, parent, capMaterial, engine::Vector3(0.0f), 1, 1, 0.1f, 15, 1, true);
    engine::Log::Info("the shield shattered into {} pieces", pieces.size());
    BurstAwayFromTheMan(pieces, parent, centre);
  };
}
