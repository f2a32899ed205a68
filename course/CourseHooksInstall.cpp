#include "course/CourseHooksInstall.h"

#include "course/Coin.h"
#include "course/DestroyerObject.h"
#include "course/Gate.h"
#include "engine/scene/GameObject.h"
#include "player/CourseHooks.h"

void InstallCourseHooks(CourseHooks& hooks) {
  hooks.findGate = [](engine::GameObject& go) { return go.GetComponentInParent<Gate>(); };
  hooks.passGate = [](Gate& gate) -> std::optional<CourseHooks::GatePass> {
    if (gate.Done || !gate.Validate()) return std::nullopt;
    gate.Done = true;
    return CourseHooks::GatePass{static_cast<int32_t>(gate.Type()), gate.Parameters()};
  };
  hooks.findDestroyer = [](engine::GameObject& go) { return go.GetComponent<DestroyerObject>(); };
  hooks.destroyerEffect = [](DestroyerObject& d) { return d.DestroyedEffectTemplate(); };
  // A coin's solid sphere is only there to report the pick-up; flying into it must not hurt like a
  // rock would (at flying speed one coin would otherwise break the chest).
  hooks.isSoftWall = [](engine::GameObject& go) { return go.GetComponentInParent<Coin>() != nullptr; };
}
