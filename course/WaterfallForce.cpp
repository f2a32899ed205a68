/*
 * Pushes from the stay calls, with `pushed` admitting a body once until FixedUpdate opens a new
 * step. Entry puts a body in toLog, and its first push takes it out and logs it.
 */
#include "course/WaterfallForce.h"

#include "course/Hazards.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace {

engine::Rigidbody* OwnBody(engine::Collider* c) { return c ? c->gameObject()->GetComponent<engine::Rigidbody>() : nullptr; }

}  // namespace

engine::Vector3 WaterfallForce::Force() const {
  const float a = glm::radians(forceAngle);
  // At 45 degrees and magnitude 10 this is about (7.07, 7.07, 0).
  return engine::Vector3(std::cos(a), std::sin(a), 0) * forceMagnitude;
}

void WaterfallForce::OnTriggerEnter(engine::Collider* other) {
  engine::Rigidbody* body = OwnBody(other);
  // Clears out bodies destroyed before their first push, which would otherwise pile up.
  std::erase_if(toLog, [](const auto& b) { return !b; });
  if (inside.Enter(body)) toLog.emplace_back(body);
}

void WaterfallForce::OnTriggerExit(engine::Collider* other) { inside.Exit(OwnBody(other)); }

void WaterfallForce::OnTriggerStay(engine::Collider* other) {
  engine::Rigidbody* body = OwnBody(other);
  if (!body || !pushed.First(body)) return;
  const engine::Vector3 f = Force();
  body->AddForce(f, engine::ForceMode::Force);
  auto it = std::find(toLog.begin(), toLog.end(), engine::Ref<engine::Rigidbody>(body));
  if (it == toLog.end()) return;
  toLog.erase(it);
  engine::Log::Info("Applying force: {0} to {1}", course::FormatVector(f), other->gameObject()->Name());
}
