/*
 * Counts colliders per rigid body, so that only the first to enter and the last to leave report a
 * change. PushedThisStep keeps a simpler list that its owner empties each step.
 */
#include "course/BodiesInside.h"

#include <algorithm>

bool BodiesInside::Enter(engine::Rigidbody* body) {
  if (!body) return false;
  // A listed body already has a count of at least 1, so a second collider makes it 2 and the
  // answer is false.
  for (Entry& e : entries)
    if (e.body == body) return ++e.colliders == 1;
  entries.push_back({engine::Ref<engine::Rigidbody>(body), 1});
  return true;
}

bool BodiesInside::Exit(engine::Rigidbody* body) {
  if (!body) return false;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.body == body; });
  // A leave without a matching enter is ignored, so no count goes below zero.
  if (it == entries.end()) return false;
  if (--it->colliders > 0) return false;
  entries.erase(it);
  return true;
}

bool BodiesInside::Contains(const engine::Rigidbody* body) const {
  return body && std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.body == body; });
}

std::vector<engine::Rigidbody*> BodiesInside::Live() {
  // Destroyed bodies are dropped before the pointers are copied, so the result holds no null.
  std::erase_if(entries, [](const Entry& e) { return !e.body; });
  std::vector<engine::Rigidbody*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.body.Get());
  return out;
}

bool PushedThisStep::First(engine::Rigidbody* body) {
  if (!body) return false;
  for (const auto& b : bodies)
    if (b == body) return false;
  bodies.emplace_back(body);
  return true;
}
