/*
 * Flies a ragdoll man with a two-sided jetpack. ManualStart must come first: it checks the body,
 * links the parts and sets started, without which the update methods do nothing. ManualUpdate
 * reads the pointers into jet powers and a drag sum, then drives burners, sound and the ghost
 * record; ManualFixedUpdate turns those members into forces through RunScheme and SpeedBoost, then
 * updates each part. Collisions feed in from the side, through gates that start a boost, a barrier
 * that absorbs damage, and the last breakable object hit, which Destruct looks at when the man
 * falls apart.
 */
#include "player/ManControlJetpack.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "input/PointerState.h"
#include "player/CourseHooks.h"
#include "player/JetpackMath.h"
#include "player/Player.h"
#include "services/AbTests.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using engine::ForceMode;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// A missing part gives default data, so a frame can still be filled.
GhostData::PartsData Sample(const ManPart* p) {
  GhostData::PartsData d;
  if (p) {
    d.Position = p->position();
    d.Rotation = p->rotation();
  }
  return d;
}

}  // namespace

// Without a level the run counts as neither failed nor cleared.
bool ManControlJetpack::LevelFailed() const { return level && level->Failed(); }
bool ManControlJetpack::LevelCleared() const { return level && level->Cleared(); }

Vector3 ManControlJetpack::Position() const {
  ManPart* chest = man ? man->Parts().Chest() : nullptr;
  return chest ? chest->position() : transform()->Position();
}

// A SuperMan run still collects frames; they are just not handed out.
GhostData* ManControlJetpack::RecordingGhostData() {
  return skinType == GhostData::SkinType::SuperMan ? nullptr : &recordingGhostData;
}

// Empty until started, because the shared loops in ManControl call each part without a null test.
std::vector<ManPart*> ManControlJetpack::EnumerateParts() {
  if (!started) return {};
  auto a = man->EnumerateParts();
  return {a.begin(), a.end()};
}

void ManControlJetpack::ManualStart(IMain* main_, ILevel* level_) {
  ManControl::ManualStart(main_, level_);
  // Built anew, so no controller state from an earlier run is carried over. The last two share one
  // set of settings.
  pidController3.emplace(pidSettings);
  pidControllerRoll.emplace(pidSettingsRoll);
  pidControllerQ.emplace(pidSettings5);
  pidControllerQ7.emplace(pidSettings5);

  if (burnerL) burnerL->Stop();
  if (burnerR) burnerR->Stop();
  for (auto& fx : flyingEffects)
    if (fx) fx->Stop();
  IsGrounding = false;
  recordingTime = 0;
  nextRecordTime = 0.1f;

  recordingGhostData = GhostDataJetpack();
  // FLT_MAX stands for not cleared; RecordGhost replaces it with the first smaller time.
  recordingGhostData.ClearTime = FLT_MAX;
  recordingGhostData.Skin = skinType;
  lastCollisionBreakableObjectInfo.reset();

  // From here on the parts are used unchecked, so an incomplete man has to end the start here,
  // before started is set.
  if (!man || !man->CheckParts()) {
    engine::Log::Error("ManControlJetpack \"{}\": no complete man; the control stays idle", name());
    return;
  }
  if (!jetpack || !jetPosL || !jetPosR || !jetPosFL || !jetPosFR)
    engine::Log::Error("ManControlJetpack \"{}\": the jetpack or one of its four thrust points is not set; the jets push nothing",
                       name());

  const AbTests& ab = Tests();
  const bool superMan = skinType == GhostData::SkinType::SuperMan;
  // An empty b means no threshold is passed on. At BreakableVersion 3 an ordinary skin gets b =
  // 1000 and d = 0; from version 5 on d is 300. The head can lose its threshold while the limbs
  // keep theirs.
  std::optional<float> b;
  if (ab.BreakableVersion() >= 1 && !superMan) b = 1000.0f;
  const float d = ab.BreakableVersion() < 5 ? 0.0f : 300.0f;
  std::optional<float> headThreshold = b;
  if (ab.HardHeadVersion() >= 1 || skinType == GhostData::SkinType::BigHead) headThreshold.reset();

  // Remembered once: IsEffectsDamage goes by this flag, not by whether the barrier object still
  // exists.
  enableBarrier = static_cast<bool>(barrier);

  const Quaternion w2nl = engine::Inverse(transform()->Rotation());
  const Man::BodyParts& p = man->Parts();
  // The chest's starting rotation as seen from the control. Multiplying a chest rotation by its
  // inverse takes the model's rest pose out: at the start the result is just the control's own
  // rotation.
  chestLocalToNatural = w2nl * p.Chest()->rotation();
  const Quaternion q = engine::AngleAxis(standupPitchAngle, engine::kRight);
  const StandupSettings& s = standupSettings;
  const std::optional<Quaternion> none;

  // The second argument is the part this one hangs from; the pelvis is the root and has none. Only
  // the pelvis, thighs and legs get standup settings and the target pitch q. Pelvis and chest are
  // given no threshold in any version.
  p.Pelvis()->ManualStart(this, nullptr, &s.PelvisPidSettings(), q, w2nl, true, std::nullopt, d);
  p.Chest()->ManualStart(this, p.Pelvis(), nullptr, none, w2nl, false, std::nullopt, d);
  p.Head()->ManualStart(this, p.Chest(), nullptr, none, w2nl, false, headThreshold, d);
  p.LeftUpperArm()->ManualStart(this, p.Chest(), nullptr, none, w2nl, false, b, d);
  p.RightUpperArm()->ManualStart(this, p.Chest(), nullptr, none, w2nl, false, b, d);
  p.LeftForearm()->ManualStart(this, p.LeftUpperArm(), nullptr, none, w2nl, false, b, d);
  p.RightForearm()->ManualStart(this, p.RightUpperArm(), nullptr, none, w2nl, false, b, d);
  p.LeftHand()->ManualStart(this, p.LeftForearm(), nullptr, none, w2nl, false, b, d);
  p.RightHand()->ManualStart(this, p.RightForearm(), nullptr, none, w2nl, false, b, d);
  // The thighs hang from the chest, not the pelvis: a broken chest takes the legs with it.
  p.LeftThigh()->ManualStart(this, p.Chest(), &s.ThighPidSettings(), q, w2nl, true, b, d);
  p.RightThigh()->ManualStart(this, p.Chest(), &s.ThighPidSettings(), q, w2nl, true, b, d);
  p.LeftLeg()->ManualStart(this, p.LeftThigh(), &s.LegPidSettings(), q, w2nl, true, b, d);
  p.RightLeg()->ManualStart(this, p.RightThigh(), &s.LegPidSettings(), q, w2nl, true, b, d);
  p.LeftFoot()->ManualStart(this, p.LeftLeg(), nullptr, none, w2nl, true, b, d);
  p.RightFoot()->ManualStart(this, p.RightLeg(), nullptr, none, w2nl, true, b, d);

  for (ManPart* part : man->EnumerateParts()) part->SetMass(part->mass() * massMultiply);
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->gameObject()->SetTag(Player::Tag);
  // Set last, when every part has been started, since this flag opens the update methods and
  // EnumerateParts.
  started = true;
}

// Runs the input side. The jet powers it leaves in jetL and jetR are what the following physics
// steps use.
void ManControlJetpack::ManualUpdate(float deltaTime, Dovra::PointerState& pointerState) {
  if (!started) return;
  UpdateIsGrounding();
  UpdateBrokenCount();
  ManPart* chest = man->Parts().Chest();
  // The barrier follows the chest only until it starts to break; after that it is left where it
  // is.
  if (barrier && !barrierBroken && !startBarrierBreak) barrier->SetPosition(chest->position());
  if (startBarrierBreak) {
    // Runs down the half second set in IsEffectsDamage. Until it is over hits still do no damage.
    barrierBreakCountdown -= deltaTime;
    if (barrierBreakCountdown < 0) barrierBroken = true;
  }

  float sizeL, sizeR;
  if (LevelFailed()) {
    // After a failure the input is no longer read: both jets burn at a fixed 2 and the drag is
    // dropped.
    jetL = jetR = 2;
    pointerDeltaSum = Vector2(0.0f);
    sizeL = sizeR = 2;
  } else {
    if (Tests().ControlVersion() == 8) Input8(deltaTime, pointerState);
    else ReadDragInput(pointerState);
    float m = 1;
    const bool firing = jetL > 0 || jetR > 0;
    // Seconds of unbroken firing; releasing both jets sets it back, so each new ignition gets its
    // boost again.
    if (firing) initialJetCount += deltaTime;
    else initialJetCount = 0;
    if (Tests().InitialBoostVersion() >= 1 && firing) m = jetpack::IgnitionBoost(initialJetCount);
    // The burners are sized from the power before the boost, clamped to 1: with a raw power of 1.5
    // and m = 2 the jet gets 3 but the burner 2. Scaling jetL and jetR in place does not build up,
    // as the input sets them afresh in each call.
    const float rawL = jetL, rawR = jetR;
    jetL *= m;
    jetR *= m;
    if (speedBoostCountdown > 0) {
      // During a speed boost the jets give at least half power even with no finger down, which
      // also keeps the standup in ManualFixedUpdate off.
      jetL = std::max(jetL, 0.5f);
      jetR = std::max(jetR, 0.5f);
      // The flame starts at 0.1 * 30 + 2 = 5 and shrinks to 2 as the first kick runs out.
      sizeL = sizeR = speedBoostInitialCountdown > 0 ? speedBoostInitialCountdown * 30 + 2 : 2;
    } else {
      sizeL = m * engine::math::Clamp01(rawL);
      sizeR = m * engine::math::Clamp01(rawR);
    }
  }
  // Must come before RecordGhost, which takes the burner sizes from the members stored here.
  UpdateBurners(sizeL, sizeR);
  if (ControlStarted)
    for (auto& fx : flyingEffects)
      if (fx && !fx->IsPlaying()) fx->Play();
  if (Tests().SoundVersion() >= 1) UpdateJetSound(jetL > 0 || jetR > 0, jetSeName, jetStartSeName, jetSeChannel);
  if (Tests().GhostVersion() >= 1) RecordGhost(deltaTime);
}

// The lowest Id among the fingers that are down steers, so a finger with a higher Id does not
// disturb it. If the steering finger lifts, another takes over with the drag sum kept; only
// movements are added, so the change makes no jump.
void ManControlJetpack::ReadDragInput(Dovra::PointerState& pointerState) {
  const Dovra::IPointer* steer = nullptr;
  for (const Dovra::IPointer* p : pointerState.GetPointers())
    if (p->Down() && (!steer || p->Id() < steer->Id())) steer = p;
  if (steer) {
    pointerDeltaSum += steer->NormalizedScreenPositionDelta();
    jetL = jetpack::JetPowerL(pointerDeltaSum.x);
    jetR = jetpack::JetPowerR(pointerDeltaSum.x);
    ControlStarted = true;
  } else {
    jetL = jetR = 0;
    pointerDeltaSum = Vector2(0.0f);
  }
}

void ManControlJetpack::UpdateBurners(float sizeL, float sizeR) {
  auto drive = [](engine::ParticleSystem* burner, float prev, float size) {
    if (!burner) return;
    // Play and Stop are called only when the size crosses zero, so a burning jet is not restarted
    // in every call; the scale is set each time.
    if (prev <= 0 && size > 0) burner->Play();
    else if (prev > 0 && size <= 0) burner->Stop();
    burner->transform()->SetLocalScale(Vector3(size));
  };
  drive(burnerL.Get(), prevBurnerSizeL, sizeL);
  drive(burnerR.Get(), prevBurnerSizeR, sizeR);
  prevBurnerSizeL = sizeL;
  prevBurnerSizeR = sizeR;
}

void ManControlJetpack::RecordGhost(float deltaTime) {
  recordingTime += deltaTime;
  // The next time is counted from the frame just taken, so frames lie at least 0.1 s apart. With
  // updates of 0.04 s they fall at 0.12 and 0.24.
  if (!(nextRecordTime < recordingTime)) return;
  const Man::BodyParts& p = man->Parts();
  GhostDataJetpack::HistoryFrame f;
  f.Head = Sample(p.Head());
  f.LeftForearm = Sample(p.LeftForearm());
  f.RightForearm = Sample(p.RightForearm());
  f.LeftUpperArm = Sample(p.LeftUpperArm());
  f.RightUpperArm = Sample(p.RightUpperArm());
  f.LeftHand = Sample(p.LeftHand());
  f.RightHand = Sample(p.RightHand());
  f.Pelvis = Sample(p.Pelvis());
  f.Chest = Sample(p.Chest());
  f.LeftFoot = Sample(p.LeftFoot());
  f.RightFoot = Sample(p.RightFoot());
  f.LeftLeg = Sample(p.LeftLeg());
  f.RightLeg = Sample(p.RightLeg());
  f.LeftThigh = Sample(p.LeftThigh());
  f.RightThigh = Sample(p.RightThigh());
  f.BurnerSizeL = prevBurnerSizeL;
  f.BurnerSizeR = prevBurnerSizeR;
  f.Time = recordingTime;
  recordingGhostData.AddFrame(f);
  nextRecordTime = recordingTime + 0.1f;
  // Reached only when a frame is recorded, so the clear time is that of the first frame after
  // clearing. Later times are larger and fail the test.
  if (LevelCleared() && recordingTime < recordingGhostData.ClearTime) recordingGhostData.ClearTime = recordingTime;
}

void ManControlJetpack::ManualFixedUpdate(float deltaTime, Dovra::PointerState&) {
  if (!started) return;
  ApplyDrag(deltaTime, 0.9f, 20);
  const AbTests& ab = Tests();
  if (!LevelFailed()) {
    RunScheme(ab.ControlVersion(), deltaTime);
    SpeedBoost(deltaTime);
  } else if (jetpack) {
    // The jetpack has a body of its own once Destruct has added one; then it flies off along its
    // up axis.
    if (auto* rb = jetpack->gameObject()->GetComponent<engine::Rigidbody>())
      rb->AddForce(jetPower * jetpack->Up(), ForceMode::Force);
  }
  // He stands up only on the ground with both jets off. The powers are those of the latest
  // ManualUpdate.
  const bool standup = ab.StandupVersion() >= 1 && IsGrounding && jetL <= 0 && jetR <= 0 && !LevelFailed();
  // From GoalPhysicsVersion 1 on, the parts are no longer breakable once the level is cleared.
  const bool breakable = ab.GoalPhysicsVersion() < 1 || !LevelCleared();
  for (ManPart* part : man->EnumerateParts()) part->ManualFixedUpdate(deltaTime, standup, breakable);
}

// Each side's force is applied in full at both of its points, so a side pushes with twice the
// vector given. A point that is not set is skipped, and its share is lost.
void ManControlJetpack::PushChestAtJets(const Vector3& left, const Vector3& right, ForceMode mode) {
  ManPart* chest = man->Parts().Chest();
  if (left != Vector3(0.0f)) {
    if (jetPosL) chest->AddForceAtPosition(left, jetPosL->Position(), mode);
    if (jetPosFL) chest->AddForceAtPosition(left, jetPosFL->Position(), mode);
  }
  if (right != Vector3(0.0f)) {
    if (jetPosR) chest->AddForceAtPosition(right, jetPosR->Position(), mode);
    if (jetPosFR) chest->AddForceAtPosition(right, jetPosFR->Position(), mode);
  }
}

void ManControlJetpack::Control3(float deltaTime, float defaultPitchAngle, float pitchAngleSensitivity) {
  ManPart* chest = man->Parts().Chest();
  const float k = engine::math::Clamp(16 * deltaTime, 0.0f, 1.0f);
  const float pitchTarget = pointerDeltaSum.y * 90 * pitchAngleSensitivity + defaultPitchAngle;
  smoothedTargetPitchAngle = jetpack::StepAngle(smoothedTargetPitchAngle, pitchTarget, k);
  // The roll follows the jet powers, not the drag itself: the left jet leans him to negative
  // angles, the right to positive, and equal powers cancel out. An ignition boost in jetL or jetR
  // therefore enlarges the lean too.
  const float rollTarget = (jetL > 0 ? -jetL * targetRollAngleForControl3 : 0.0f) +
                           (jetR > 0 ? jetR * targetRollAngleForControl3 : 0.0f);
  smoothedTargetRollAngle = jetpack::StepAngle(smoothedTargetRollAngle, rollTarget, k);

  const Vector3 up = jetpack ? jetpack->Up() : chest->rotation() * engine::kUp;
  PushChestAtJets(jetpack::JetThrust(jetL, jetPower, up, false), jetpack::JetThrust(jetR, jetPower, up, false),
                  ForceMode::Force);

  // The chest's rotation with the rest pose taken out, so that u, r and w are the man's own up,
  // right and forward.
  const Quaternion c = chest->rotation() * engine::Inverse(chestLocalToNatural);
  const Vector3 u = c * engine::kUp, r = c * engine::kRight, w = c * engine::kForward;
  const Vector3 p = chest->position();

  // Roll about his own heading: the lean of his up axis across it. (Measured across the world's x
  // axis it would fade out as he turns a quarter away from the start and change sign beyond, so
  // the controller would roll a man flying back the way he came further over instead of righting
  // him.) Facing the start direction this is atan2(-u.x, u.y).
  Vector3 across = engine::Cross(engine::kUp, w);
  // Facing straight up or down, the cross product vanishes and cannot be normalised; his own right
  // axis stands in.
  across = engine::Dot(across, across) > 1e-6f ? engine::Normalize(across) : r;
  const float roll = glm::degrees(std::atan2(-engine::Dot(u, across), u.y));
  const float tau = pidControllerRoll->Update(roll, smoothedTargetRollAngle, deltaTime);
  // Equal and opposite forces on either side of the chest turn him without pushing him along.
  chest->AddForceAtPosition(tau * u, p + r, ForceMode::Acceleration);
  chest->AddForceAtPosition(-tau * u, p - r, ForceMode::Acceleration);

  const Vector3 hint = level ? level->PlayerForwardHint() : engine::kForward;
  const Quaternion h = engine::LookRotation(hint, engine::kUp);
  const Quaternion pitch = engine::AngleAxis(smoothedTargetPitchAngle, engine::kRight);
  // Where his forward axis should point: pitched first, then turned to the course's direction.
  const Vector3 t = (h * pitch) * engine::kForward;
  // The controller compares two points one unit from the chest, the tip of his forward axis and
  // the place it should reach. One force pair thus corrects both pitch and heading.
  const Vector3 f = pidController3->Update(p + w, p + t, deltaTime);
  chest->AddForceAtPosition(f, p + w, ForceMode::Acceleration);
  chest->AddForceAtPosition(-f, p - w, ForceMode::Acceleration);
}

void ManControlJetpack::StartSpeedBoost(float duration, float power) {
  // Boosts add up in time but not in power: 1.5 s left plus a gate of 2 s gives 3.5 s at the new
  // gate's power. The last step can leave the countdown below zero, and the max keeps that from
  // shortening the next boost.
  speedBoostCountdown = std::max(speedBoostCountdown, 0.0f) + duration;
  speedBoostPower = power;
  speedBoostInitialCountdown = 0.1f;
}

void ManControlJetpack::OnCollisionGate(Gate* gate) {
  const auto boost = TakeBoostGate(gate);
  if (!boost) return;
  StartSpeedBoost(boost->first, boost->second);
  PlayStartSound(jetStartSeName);
}

void ManControlJetpack::SpeedBoost(float deltaTime) {
  if (!(speedBoostCountdown > 0)) return;
  float s = speedBoostPower;
  if (speedBoostInitialCountdown > 0) {
    // Five times the power for the first 0.1 s, about five steps of 0.02 s.
    s *= 5;
    speedBoostInitialCountdown -= deltaTime;
  }
  const Vector3 up = jetpack ? jetpack->Up() : man->Parts().Chest()->rotation() * engine::kUp;
  // A quarter each, because PushChestAtJets applies the vector at four points: a power of 40 gives
  // 10 at each, or 50 during the kick.
  const Vector3 f = 0.25f * s * up;
  PushChestAtJets(f, f, ForceMode::Acceleration);
  speedBoostCountdown -= deltaTime;
}

// Without a barrier, or after it has broken, every impact counts. While it holds, weaker hits are
// ignored; the first to reach the threshold starts the break but does no damage itself.
bool ManControlJetpack::IsEffectsDamage(float damage) {
  if (!enableBarrier || barrierBroken) return true;
  if (startBarrierBreak) return false;
  if (damage < barrierDamageThreshold) return false;
  startBarrierBreak = true;
  barrierBreakCountdown = 0.5f;
  const CourseHooks& hooks = Hooks();
  if (engine::Transform* shield = barrier.Get()) {
    // Without the hook the shield is simply switched off.
    if (hooks.shatterShield) hooks.shatterShield(*shield, shield->Parent(), barrierBrokenMaterial);
    else shield->gameObject()->SetActive(false);
  }
  return false;
}

void ManControlJetpack::OnCollisionBreakableObject(BreakableObject* breakableObject, const Vector3& relativeVelocity,
                                                   const Vector3& hitPosition) {
  if (!breakableObject) return;
  const CourseHooks& hooks = Hooks();
  // Only the latest contact is kept; each new one overwrites the record.
  if (!lastCollisionBreakableObjectInfo) lastCollisionBreakableObjectInfo = GhostData::ObjectBreakInfo{};
  GhostData::ObjectBreakInfo& info = *lastCollisionBreakableObjectInfo;
  info.Id = hooks.breakableId ? hooks.breakableId(*breakableObject) : 0;
  info.Time = recordingTime;
  info.RelativeVelocity = relativeVelocity;
  info.HitPosition = hitPosition;
  if (skinType == GhostData::SkinType::SuperMan) {
    // For SuperMan the object breaks on contact, without waiting for Destruct.
    if (hooks.breakBreakable) hooks.breakBreakable(*breakableObject, relativeVelocity, hitPosition);
    if (started)
      for (ManPart* part : man->EnumerateParts()) part->ReloadLastMotion();
  }
}

void ManControlJetpack::Destruct(float deltaTime) {
  if (!started) return;
  for (ManPart* part : man->EnumerateParts()) part->BreakJoint(nullptr);
  // The test for an existing body keeps a second call from adding another.
  if (jetpack && !jetpack->gameObject()->GetComponent<engine::Rigidbody>()) {
    auto* rb = jetpack->gameObject()->AddComponent<engine::Rigidbody>();
    rb->SetMass(3);
    rb->SetUseGravity(true);
    rb->SetIsKinematic(false);
  }
  const AbTests& ab = Tests();
  // The last object hit is broken too if the contact was under three steps ago: with a 0.02 s
  // step, less than 0.06 s. An older contact is not taken as part of this fall.
  if (ab.ObstacleBreakVersion() >= 1 && lastCollisionBreakableObjectInfo &&
      recordingTime < lastCollisionBreakableObjectInfo->Time + 3 * deltaTime) {
    recordingGhostData.BreakInfo = lastCollisionBreakableObjectInfo->Copy();
    if (level)
      level->BreakObstacle(lastCollisionBreakableObjectInfo->Id, lastCollisionBreakableObjectInfo->RelativeVelocity,
                           lastCollisionBreakableObjectInfo->HitPosition);
  }
  if (ab.VibrationVersion() >= 1 && main) main->VibrateStrong();
}
