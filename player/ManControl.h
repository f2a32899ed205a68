#pragma once
// The flight control of the player's man, as the player component and the body parts see it.
// The jetpack control (ragdoll skins) and the rocket control (one-body flyer) derive from it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "player/CourseHooks.h"
#include "player/ILevel.h"
#include "player/IMain.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AbTests;
class Gate;
class BreakableObject;
class ManPart;
class GhostData;
namespace Dovra {
class PointerState;
}

class ManControl : public engine::Component {
 public:
  bool IsGrounding = false;
  int32_t BrokenCount = 0;
  // Set once the player first touches the screen.
  bool ControlStarted = false;

  virtual engine::Vector3 Position() const = 0;
  // This run's ghost record; null when the run leaves none.
  virtual GhostData* RecordingGhostData() = 0;
  // Stores both; the A/B values are read from the game controller's tests from now on, unless a
  // test gave its own with SetAbTestsForTest.
  virtual void ManualStart(IMain* main, ILevel* level);
  virtual void ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState) = 0;
  virtual void ManualUpdate(float deltaTime, Dovra::PointerState& pointerState) = 0;
  // The man falls apart (the run failed).
  virtual void Destruct(float deltaTime) = 0;
  virtual void OnCollisionGate(Gate* gate) = 0;
  virtual void OnCollisionBreakableObject(BreakableObject* breakableObject, const engine::Vector3& relativeVelocity,
                                          const engine::Vector3& hitPosition) = 0;
  // True if an impact of this size is to count as damage.
  virtual bool IsEffectsDamage(float damage) = 0;
  virtual std::vector<ManPart*> EnumerateParts() = 0;

  IMain* GetMain() const { return main; }
  ILevel* GetLevel() const { return level; }
  // The level's hooks into the course objects; none without a level.
  const CourseHooks& Hooks() const;
  // The A/B values in use: the given ones, the game controller's, or every test at its default.
  const AbTests& Tests() const;
  // Lets a test run the control with chosen A/B values and without a game controller. `tests`
  // must outlive the control.
  void SetAbTestsForTest(const AbTests* tests) {
    abTests = tests;
    testAbTests = tests != nullptr;
  }

 protected:
  void UpdateIsGrounding();
  void UpdateBrokenCount();
  // Damps the parts' motion by `drag` per second, turns their velocity with the course and sets
  // their maximum angular velocity.
  void ApplyDrag(float deltaTime, float drag, float maxAngularVelocity);
  // A forward boost gate touched for the first time: marked done, its duration and power. Nothing
  // for any other gate, one already done or one short of its parameters.
  std::optional<std::pair<float, float>> TakeBoostGate(Gate* gate);
  // The jet's looping sound while `firing` (`loopName`, on `channel`), with the ignition sound
  // (`startName`) at each start; a short fade when the firing ends. Empty names are silent.
  void UpdateJetSound(bool firing, const std::string& loopName, const std::string& startName,
                      std::optional<int32_t>& channel);
  // The ignition sound once (a boost gate's kick).
  void PlayStartSound(const std::string& startName);

  IMain* main = nullptr;
  ILevel* level = nullptr;
  const AbTests* abTests = nullptr;
  bool testAbTests = false;
};
