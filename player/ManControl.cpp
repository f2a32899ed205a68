/*
 * Holds what the flight controls share: grounding and broken counts, drag, boost gates, jet sounds
 * and access to the A/B values and course hooks. ManualStart stores the main and level pointers
 * first; the helpers cope with either being null. The per-part loops use the derived class's
 * EnumerateParts and expect no null in it.
 */
#include "player/ManControl.h"

#include "player/ManPart.h"
#include "services/AbTests.h"
#include "sound/SoundManager.h"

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
  // The rotation from the previous course direction to the present one, so the velocity follows a
  // bend.
  if (level)
    turn = engine::LookRotation(level->PlayerForwardHint(), engine::kUp) *
           engine::Inverse(engine::LookRotation(level->PrevPlayerForwardHint(), engine::kUp));
  // The power makes the damping independent of the step length: a drag of 0.9 gives about 0.9979
  // per 0.02 s step, and 0.9 over fifty of them.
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

std::optional<std::pair<float, float>> ManControl::TakeBoostGate(Gate* gate) {
  const CourseHooks& hooks = Hooks();
  if (!gate || !hooks.passGate) return std::nullopt;
  std::optional<CourseHooks::GatePass> pass = hooks.passGate(*gate);
  // The hook has already run by now, whatever the gate's type.
  if (!pass || pass->type != CourseHooks::ForwardBoostGate || pass->parameters.size() < 2) return std::nullopt;
  return std::make_pair(pass->parameters[0], pass->parameters[1]);
}

void ManControl::UpdateJetSound(bool firing, const std::string& loopName, const std::string& startName,
                                std::optional<int32_t>& channel) {
  Dovra::SoundManager* sound = main ? main->SoundManager() : nullptr;
  if (!sound) return;
  // A held channel means the loop is running, so further firing calls neither restart it nor
  // repeat the ignition sound.
  if (firing && !channel) {
    if (!loopName.empty()) channel = sound->PlaySe(loopName, 0, true, false, 1, 0, false);
    if (!startName.empty()) sound->PlaySe(startName, 0, false, true, 1, 0, false);
  } else if (!firing && channel) {
    sound->StopSe(*channel, 0.1f);
    channel.reset();
  }
}

void ManControl::PlayStartSound(const std::string& startName) {
  if (Tests().SoundVersion() < 1 || startName.empty()) return;
  if (Dovra::SoundManager* sound = main ? main->SoundManager() : nullptr)
    sound->PlaySe(startName, 0, false, true, 1, 0, false);
}
