#include "player/ManControl.h"

#include "player/ManPart.h"
#include "services/AbTests.h"

#include <cmath>

void ManControl::UpdateIsGrounding() {
  IsGrounding = false;
  for (ManPart* p : EnumerateParts())
    if (p->IsGrounding()) {
      IsGrounding = true;
      break;
    }
}

void ManControl::UpdateBrokenCount() {
  int32_t n = 0;
  for (ManPart* p : EnumerateParts())
    if (p->IsBroken()) ++n;
  BrokenCount = n;
}

void ManControl::ApplyDrag(float deltaTime, float drag, float maxAngularVelocity) {
  float a = 1;
  if (level && Tests().GoalPhysicsVersion() >= 2 && level->Cleared()) a = IsGrounding ? 0.5f : 1.0f;
  engine::Quaternion turn(1, 0, 0, 0);
  if (level)
    turn = engine::LookRotation(level->PlayerForwardHint(), engine::kUp) *
           engine::Inverse(engine::LookRotation(level->PrevPlayerForwardHint(), engine::kUp));
  const float o = std::pow(a * drag, deltaTime);
  for (ManPart* p : EnumerateParts()) {
    const engine::Vector3 v = p->velocity();
    p->SetVelocity(glm::length(v) > 0.00001f ? turn * (o * v) : engine::Vector3(0.0f));
    p->SetMaxAngularVelocity(maxAngularVelocity);
  }
}

const AbTests& ManControl::Tests() const {
  static const AbTests defaults;
  return abTests ? *abTests : defaults;
}

const CourseHooks& ManControl::Hooks() const {
  return level ? level->Hooks() : CourseHooks::None();
}

void ManControl::ManualStart(IMain* main_, ILevel* level_) {
  main = main_;
  level = level_;
  if (!testAbTests) abTests = main ? &main->GetAbTests() : nullptr;
}
