/*
 * Starts a man's parts, some with gains and an upright target, then steps them. Until a start has
 * got past the man and CheckParts tests, the fixed update does nothing.
 */
#include "player/ManStandup.h"

#include "engine/scene/Transform.h"

void ManStandup::ManualStart() {
  Man* m = man.Get();
  if (!m || !m->CheckParts()) return;
  const engine::Quaternion w2nl = engine::Inverse(m->transform()->Rotation());
  const engine::Quaternion upright(1, 0, 0, 0);
  const auto& p = m->Parts();
  for (ManPart* part : m->EnumerateParts()) {
    const PidSettings* s = nullptr;
    if (part == p.Pelvis()) s = &chest;
    else if (part == p.LeftThigh() || part == p.RightThigh()) s = &thigh;
    else if (part == p.LeftLeg() || part == p.RightLeg()) s = &leg;
    else if (part == p.Head()) s = &head;
    // A part matched by no branch above starts with null settings and no target.
    std::optional<engine::Quaternion> target;
    if (s) target = upright;
    part->ManualStart(nullptr, nullptr, s, target, w2nl, false, std::nullopt, 0);
  }
  started = true;
}

void ManStandup::ManualFixedUpdate(float deltaTime) {
  Man* m = man.Get();
  if (!started || !m) return;
  for (ManPart* part : m->EnumerateParts()) part->ManualFixedUpdate(deltaTime, true, false);
}
