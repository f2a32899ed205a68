/*
 * Fills the player module's hook table with small functions that look up course components on an
 * object and read them. The lookups hand back what GetComponent finds, and the other hooks work on
 * a component found that way.
 */
#include "course/PlayerConnection.h"

#include "course/DestroyerObject.h"
#include "course/Gate.h"
#include "course/Goal.h"
#include "engine/scene/GameObject.h"
#include "player/CourseHooks.h"
#include "player/ManPart.h"

void ConnectCourseWithPlayer() {
  CourseHooks& hooks = GetCourseHooks();
  hooks.findGate = [](engine::GameObject& go) { return go.GetComponent<Gate>(); };
  hooks.passGate = [](Gate& gate) -> std::optional<CourseHooks::GatePass> {
    // Validate runs first, so a gate short of parameters logs at each attempt and is not marked
    // Done.
    if (!gate.Validate() || gate.Done) return std::nullopt;
    // Marked as the event is handed out, so a second pass through the same gate yields nullopt.
    gate.Done = true;
    return CourseHooks::GatePass{static_cast<int32_t>(gate.Type()), gate.Parameters()};
  };
  hooks.findDestroyer = [](engine::GameObject& go) { return go.GetComponent<DestroyerObject>(); };
  hooks.destroyerEffect = [](DestroyerObject& d) { return d.DestroyedEffectTemplate(); };

  // A collider of the man may sit on a child of its part's object.
  Goal::SetBodyPartTest([](engine::GameObject* other) {
    ManPart* part = other ? other->GetComponentInParent<ManPart>(true) : nullptr;
    if (!part) return Goal::PartState::NoPart;
    return part->IsBroken() ? Goal::PartState::Broken : Goal::PartState::Unbroken;
  });
}
