#pragma once
// The flight control of the rocket skin, whose flyer is one rigid body (one body part) instead of
// the ragdoll. While a finger is down one thrust pushes along the rocket's up axis; the drag sets
// the target roll and pitch, the heading follows the course, and one rotation controller turns
// the body (as the jetpack's rotation schemes turn the chest). It takes no damage, cannot break,
// records no ghost and does nothing when the run would be destroyed; the sea and the rocks only
// stop it.
//
// Decisions:
// - Its skin id is 6 (SkinMasterTable), the id the random skin choice skips and the ghost record's
//   skin types leave out: a rocket run has no ghost, so it needs no ghost skin type.
// - The burner's size halves towards 0 when the finger lifts; below a hundredth of the full flame
//   it is 0 (the flame is gone to the eye), so the burner stops within a few frames instead of
//   halving on through ever smaller numbers for the rest of the level.

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneJson.h"
#include "player/ManControl.h"
#include "player/ManPart.h"
#include "player/PidControllerQ.h"
#include "player/PidSettings.h"

#include <optional>
#include <string>

class ManControlRocket : public ManControl {
 public:
  static constexpr float kBurnerSnap = 0.01f;

  // ---- scene settings ----
  engine::Ref<ManPart> body;
  engine::Ref<engine::ParticleSystem> burner;
  float jetPower = 0;
  std::string jetSeName, jetStartSeName;
  float controlPitchAngle = 0;
  float standupPitchAngle = 0;
  float rollAngleSensitivity = 0, pitchAngleSensitivity = 0;
  PidSettings pidSettingsStandup, pidSettingsControl;

  template <class V>
  void Reflect(V& v) {
    v("body", body);
    v("burner", burner);
    v("jetPower", jetPower);
    v("jetSeName", jetSeName);
    v("jetStartSeName", jetStartSeName);
    v("controlPitchAngle", controlPitchAngle);
    v("standupPitchAngle", standupPitchAngle);
    v("rollAngleSensitivity", rollAngleSensitivity);
    v("pitchAngleSensitivity", pitchAngleSensitivity);
    v("pidSettingsStandup", pidSettingsStandup);
    v("pidSettingsControl", pidSettingsControl);
  }

  // ---- ManControl ----
  engine::Vector3 Position() const override;
  GhostData* RecordingGhostData() override { return nullptr; }
  void ManualStart(IMain* main, ILevel* level) override;
  void ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState) override;
  void ManualUpdate(float deltaTime, Dovra::PointerState& pointerState) override;
  void Destruct(float) override {}
  void OnCollisionGate(Gate* gate) override;
  void OnCollisionBreakableObject(BreakableObject*, const engine::Vector3&, const engine::Vector3&) override {}
  bool IsEffectsDamage(float) override { return false; }
  std::vector<ManPart*> EnumerateParts() override;

  // ---- run-time state, read by tests ----
  bool PointerDown() const { return pointerDown; }
  engine::Vector2 PointerDeltaSum() const { return pointerDeltaSum; }
  float BurnerSize() const { return prevBurnerSize; }
  float SmoothedTargetPitchAngle() const { return smoothedTargetPitchAngle; }
  float SmoothedTargetRollAngle() const { return smoothedTargetRollAngle; }
  float SpeedBoostCountdown() const { return speedBoostCountdown; }
  engine::Vector3 LastControlTorque() const { return lastControlTorque; }
  // The burner's size for the next frame, from this frame's: half way towards 1 with a finger
  // down, towards 0 without (snapped to 0 below kBurnerSnap).
  static float NextBurnerSize(float previous, bool pointerDown);

 private:
  void ReadPointers(Dovra::PointerState& pointerState);
  void UpdateBurner(float size);
  void Control(float deltaTime, float defaultPitchAngle);
  void SpeedBoost(float deltaTime);
  bool LevelFailed() const { return level && level->Failed(); }

  bool started = false;
  float smoothedTargetRollAngle = 0, smoothedTargetPitchAngle = 0;
  std::optional<PidControllerQ> pidControllerQ;
  engine::Quaternion bodyLocalToNatural{1, 0, 0, 0};
  float prevBurnerSize = 0;
  std::optional<int32_t> jetSeChannel;
  float speedBoostInitialCountdown = 0, speedBoostCountdown = 0, speedBoostPower = 0;
  bool pointerDown = false;
  engine::Vector2 pointerDeltaSum{0.0f};
  engine::Vector3 lastControlTorque{0.0f};
};
