#pragma once
// The flight control of the ragdoll skins. Each frame it turns the drag of the lowest pointer id
// into two jet powers (shaped by the ignition boost and the gate speed boost) and drives the
// burners, the jet sound and the ghost recording; each physics step it damps the man, pushes the
// chest at the four thrust points, turns him with PID controllers towards the course direction
// and steps every body part.
//
// The control scheme follows ControlVersion: up to 4 scheme 3 (roll and pitch by two controllers
// and force pairs, Control3), 5 and 6 Control5, 7 Control7, 8 Control8 with the second input mode
// (Input8: the jets and the roll follow where the fingers are, not only how far they moved), 9
// Control9, 10 and above Control10. Schemes 5 to 10 build one target rotation for the chest from
// the course heading, the pitch and the roll that the drag asks for, and one rotation controller
// turns it (JetpackSchemes.cpp).
//
// Decisions:
// - Course objects (gates, destroyers, soft walls, breakable objects, the shatterer, the level's
//   obstacle break) are reached through CourseHooks. Without a shatterer a breaking shield is
//   hidden at once.
// - The man's parts are given the "Player" tag with their colliders' objects at start.

#include "engine/assets/AssetJson.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneJson.h"
#include "ghost/GhostData.h"
#include "player/Man.h"
#include "player/ManControl.h"
#include "player/PidController.h"
#include "player/PidControllerQ.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ManControlJetpack : public ManControl {
 public:
  struct StandupSettings {
    PidSettings thighPidSettings, legPidSettings, pelvisPidSettings;
    const PidSettings& ThighPidSettings() const { return thighPidSettings; }
    const PidSettings& LegPidSettings() const { return legPidSettings; }
    const PidSettings& PelvisPidSettings() const { return pelvisPidSettings; }
    template <class V>
    void Reflect(V& v) {
      v("thighPidSettings", thighPidSettings);
      v("legPidSettings", legPidSettings);
      v("pelvisPidSettings", pelvisPidSettings);
    }
  };

  static constexpr engine::Vector2 HALF_VEC2{0.5f, 0.5f};

  // ---- scene settings ----
  GhostData::SkinType skinType = GhostData::SkinType::Jetpack;
  engine::Ref<Man> man;
  engine::Ref<engine::Transform> jetpack;
  engine::Ref<engine::Transform> jetPosL, jetPosR, jetPosFL, jetPosFR;
  engine::Ref<engine::ParticleSystem> burnerL, burnerR;
  std::vector<engine::Ref<engine::ParticleSystem>> flyingEffects;
  engine::Ref<engine::Transform> barrier;
  float barrierDamageThreshold = 0;
  std::shared_ptr<engine::Material> barrierBrokenMaterial;
  std::string jetSeName, jetStartSeName;
  float standupPitchAngle = 0;
  float targetRollAngleForControl3 = 0;
  float massMultiply = 1;
  float jetPower = 350;
  PidSettings pidSettings, pidSettingsRoll, pidSettings5;
  StandupSettings standupSettings;

  template <class V>
  void Reflect(V& v) {
    v("skinType", skinType);
    v("man", man);
    v("jetpack", jetpack);
    v("jetPosL", jetPosL);
    v("jetPosR", jetPosR);
    v("jetPosFL", jetPosFL);
    v("jetPosFR", jetPosFR);
    v("burnerL", burnerL);
    v("burnerR", burnerR);
    v("flyingEffects", flyingEffects);
    v("barrier", barrier);
    v("barrierDamageThreshold", barrierDamageThreshold);
    v("barrierBrokenMaterial", barrierBrokenMaterial);
    v("jetSeName", jetSeName);
    v("jetStartSeName", jetStartSeName);
    v("standupPitchAngle", standupPitchAngle);
    v("targetRollAngleForControl3", targetRollAngleForControl3);
    v("massMultiply", massMultiply);
    v("jetPower", jetPower);
    v("pidSettings", pidSettings);
    v("pidSettingsRoll", pidSettingsRoll);
    v("pidSettings5", pidSettings5);
    v("standupSettings", standupSettings);
  }

  // ---- ManControl ----
  engine::Vector3 Position() const override;
  GhostData* RecordingGhostData() override;
  void ManualStart(IMain* main, ILevel* level) override;
  void ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState) override;
  void ManualUpdate(float deltaTime, Dovra::PointerState& pointerState) override;
  void Destruct(float deltaTime) override;
  void OnCollisionGate(Gate* gate) override;
  void OnCollisionBreakableObject(BreakableObject* breakableObject, const engine::Vector3& relativeVelocity,
                                  const engine::Vector3& hitPosition) override;
  bool IsEffectsDamage(float damage) override;
  std::vector<ManPart*> EnumerateParts() override;

  // What a forward boost gate gives: `duration` seconds more of boost at `power` (m/s^2).
  void StartSpeedBoost(float duration, float power);

  // ---- run-time state, read by tests, the camera and the HUD ----
  float JetL() const { return jetL; }
  float JetR() const { return jetR; }
  engine::Vector2 PointerDeltaSum() const { return pointerDeltaSum; }
  float InitialJetCount() const { return initialJetCount; }
  float BurnerSizeL() const { return prevBurnerSizeL; }
  float BurnerSizeR() const { return prevBurnerSizeR; }
  float SpeedBoostCountdown() const { return speedBoostCountdown; }
  float SpeedBoostInitialCountdown() const { return speedBoostInitialCountdown; }
  float SpeedBoostPower() const { return speedBoostPower; }
  bool EnableBarrier() const { return enableBarrier; }
  bool BarrierBroken() const { return barrierBroken; }
  bool StartBarrierBreak() const { return startBarrierBreak; }
  float RecordingTime() const { return recordingTime; }
  const std::optional<GhostData::ObjectBreakInfo>& LastCollisionBreakableObjectInfo() const {
    return lastCollisionBreakableObjectInfo;
  }
  float SmoothedTargetPitchAngle() const { return smoothedTargetPitchAngle; }
  float SmoothedTargetRollAngle() const { return smoothedTargetRollAngle; }
  engine::Vector2 InitialPointerDownPos() const { return initialPointerDownPos; }
  // The torque the rotation schemes (5 to 10) gave the chest in the latest physics step, in
  // acceleration units; zero under scheme 3.
  engine::Vector3 LastControlTorque() const { return lastControlTorque; }

  // The control schemes of ControlVersion 5 to 10, one physics step each (before the speed boost).
  void Control5(float deltaTime, float defaultPitchAngle, float rollAngleSensitivity, float pitchAngleSensitivity);
  void Control7(float deltaTime, float defaultPitchAngle, float rollAngleSensitivity, float pitchAngleSensitivity);
  void Control8(float deltaTime, float defaultPitchAngle, float rollAngleSensitivity, float pitchAngleSensitivity);
  void Control9(float deltaTime, float defaultPitchAngle, float rollAngleSensitivity, float pitchAngleSensitivity);
  void Control10(float deltaTime, float defaultPitchAngle, float rollAngleSensitivity, float pitchAngleSensitivity);
  // The second input mode (ControlVersion 8), once a frame instead of the drag input: the mean
  // position of the fingers down sets the jets; a finger added or lifted starts a new press there.
  void Input8(float deltaTime, Dovra::PointerState& pointerState);

 private:
  void ReadDragInput(Dovra::PointerState& pointerState);
  void UpdateBurners(float sizeL, float sizeR);
  void RecordGhost(float deltaTime);
  void Control3(float deltaTime, float defaultPitchAngle, float pitchAngleSensitivity);
  // What sets schemes 5 to 10 apart.
  struct RotationScheme {
    bool buggyController;  // scheme 5: the sign-keeping controller, fed the chest's natural rotation
    float smoothing;       // the smoothed targets' rate, per second
    bool rollFromPress;    // scheme 8: the roll also follows where the press began
    bool halveDownwardThrust;  // scheme 10
  };
  void ControlRotation(const RotationScheme& scheme, float deltaTime, float defaultPitchAngle, float rollAngleSensitivity,
                       float pitchAngleSensitivity);
  void RunScheme(int controlVersion, float deltaTime);
  void SpeedBoost(float deltaTime);
  void PushChestAtJets(const engine::Vector3& left, const engine::Vector3& right, engine::ForceMode mode);
  bool LevelFailed() const;
  bool LevelCleared() const;
  bool Started() const { return started; }

  bool started = false;
  float speedBoostInitialCountdown = 0, speedBoostCountdown = 0, speedBoostPower = 0;
  float smoothedTargetPitchAngle = 0, smoothedTargetRollAngle = 0;
  float jetL = 0, jetR = 0;
  float initialJetCount = 0;
  float prevBurnerSizeL = 0, prevBurnerSizeR = 0;
  float recordingTime = 0, nextRecordTime = 0;
  std::optional<int32_t> jetSeChannel;
  bool enableBarrier = false, barrierBroken = false, startBarrierBreak = false;
  float barrierBreakCountdown = 0;
  GhostDataJetpack recordingGhostData;
  std::optional<GhostData::ObjectBreakInfo> lastCollisionBreakableObjectInfo;
  engine::Quaternion chestLocalToNatural{1, 0, 0, 0};
  engine::Vector2 pointerDeltaSum{0.0f};
  engine::Vector2 initialPointerDownPos{0.0f};
  bool prevPointerDown = false;
  int32_t prevPointerDownCount = 0;
  engine::Vector2 prevPointerPos{0.0f};
  engine::Vector3 lastControlTorque{0.0f};
  std::optional<PidController3> pidController3;
  std::optional<PidController1> pidControllerRoll;
  std::optional<PidControllerQBuggy> pidControllerQ;
  std::optional<PidControllerQ> pidControllerQ7;
};
