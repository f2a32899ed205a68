#pragma once
// How the man meets course objects whose code lives in course/ (gates, destroyers, soft walls,
// breakable objects, the shatterer). The player library sits below the course and cannot see
// those types, so the course module fills a set of these (InstallCourseHooks) and the level owns
// it; the man reads it through the level (ILevel::Hooks). An empty hook means "no such object":
// a contact then finds no gate, no destroyer, no soft wall and no breakable object, and nothing is
// shattered or broken. Tests fill only the hooks they need.
//
// Only pointers pass through the player code; it never looks inside a course object.

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Gate;
class DestroyerObject;
class BreakableObject;
namespace engine {
class GameObject;
class Template;
class Transform;
class Material;
}  // namespace engine

struct CourseHooks {
  // What passing a gate gives the man: its type and parameters (1 is the forward boost, whose
  // parameters are the duration and the power).
  struct GatePass {
    int32_t type = 0;
    std::vector<float> parameters;
  };
  static constexpr int32_t ForwardBoostGate = 1;

  // Every hook empty: what the man meets without a level.
  static const CourseHooks& None() {
    static const CourseHooks none;
    return none;
  }

  std::function<Gate*(engine::GameObject&)> findGate;
  // Validate(), Done, mark Done: nullopt when the gate is invalid or already done, else its
  // type and parameters after marking it done.
  std::function<std::optional<GatePass>(Gate&)> passGate;

  std::function<DestroyerObject*(engine::GameObject&)> findDestroyer;
  std::function<std::shared_ptr<engine::Template>(DestroyerObject&)> destroyerEffect;

  std::function<bool(engine::GameObject&)> isSoftWall;

  std::function<BreakableObject*(engine::GameObject&)> findBreakable;
  std::function<int32_t(BreakableObject&)> breakableId;
  std::function<void(BreakableObject&, const engine::Vector3& relativeVelocity, const engine::Vector3& hitPosition)>
      breakBreakable;

  // Shatters the shield's mesh into pieces under `parent` with cut faces of `capMaterial`.
  std::function<void(engine::Transform& shield, engine::Transform* parent, std::shared_ptr<engine::Material> capMaterial)>
      shatterShield;
};
