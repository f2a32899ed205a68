/*
 * Plays a recorded jetpack run back on a copy of the man. ManualStart strips the physics and
 * rewinds the clock; ManualUpdate then advances the clock, finds the recorded frames on either
 * side of it, lets Blend turn them into a factor and hands all three to Pose. One table ties the
 * body parts to their recorded poses, so the startup check and the posing walk the same list.
 * Until ManualStart has supplied a record, ManualUpdate returns at once.
 */
#include "ghost/GhostPlayerJetpack.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ghost/IGhostLevel.h"

#include <array>

using Frame = GhostDataJetpack::HistoryFrame;

namespace {

// Member pointers instead of references let one constexpr table serve any ghost and any pair of
// frames.
struct PartLink {
  engine::Ref<engine::Transform> GhostPlayerJetpack::Body::*part;
  GhostData::PartsData Frame::*pose;
  const char* name;
};

// Root first, as the man's parts are enumerated, so a parent is posed before its children.
constexpr std::array<PartLink, 15> kParts{{
    {&GhostPlayerJetpack::Body::pelvis, &Frame::Pelvis, "pelvis"},
    {&GhostPlayerJetpack::Body::chest, &Frame::Chest, "chest"},
    {&GhostPlayerJetpack::Body::leftUpperArm, &Frame::LeftUpperArm, "leftUpperArm"},
    {&GhostPlayerJetpack::Body::rightUpperArm, &Frame::RightUpperArm, "rightUpperArm"},
    {&GhostPlayerJetpack::Body::leftForearm, &Frame::LeftForearm, "leftForearm"},
    {&GhostPlayerJetpack::Body::rightForearm, &Frame::RightForearm, "rightForearm"},
    {&GhostPlayerJetpack::Body::leftHand, &Frame::LeftHand, "leftHand"},
    {&GhostPlayerJetpack::Body::rightHand, &Frame::RightHand, "rightHand"},
    {&GhostPlayerJetpack::Body::leftThigh, &Frame::LeftThigh, "leftThigh"},
    {&GhostPlayerJetpack::Body::rightThigh, &Frame::RightThigh, "rightThigh"},
    {&GhostPlayerJetpack::Body::leftLeg, &Frame::LeftLeg, "leftLeg"},
    {&GhostPlayerJetpack::Body::rightLeg, &Frame::RightLeg, "rightLeg"},
    {&GhostPlayerJetpack::Body::leftFoot, &Frame::LeftFoot, "leftFoot"},
    {&GhostPlayerJetpack::Body::rightFoot, &Frame::RightFoot, "rightFoot"},
    {&GhostPlayerJetpack::Body::head, &Frame::Head, "head"},
}};

template <class T>
void DestroyAllBelow(engine::GameObject& root) {
  for (T* c : root.GetComponentsInChildren<T>(true)) engine::DestroyImmediate(c);
}

}  // namespace

void GhostPlayerJetpack::ManualStart(IGhostLevel* level_, std::shared_ptr<GhostData> data) {
  level = level_;
  // A record of another type casts to null, and ManualUpdate then leaves the ghost as it stands.
  ghostData = std::dynamic_pointer_cast<GhostDataJetpack>(std::move(data));
  time = 0;
  nextPlayIndex = 0;
  brokeObstacle = false;
  if (burnerL) burnerL->Stop();
  if (burnerR) burnerR->Stop();
  // Joints first: they hold on to the bodies they join.
  DestroyAllBelow<engine::Joint>(*gameObject());
  DestroyAllBelow<engine::Rigidbody>(*gameObject());
  DestroyAllBelow<engine::Collider>(*gameObject());
  for (const PartLink& link : kParts)
    if (!(man.*link.part)) engine::Log::Warning("GhostPlayerJetpack \"{}\": its {} is not set; that part stays put", name(), link.name);
}

float GhostPlayerJetpack::Blend(const Frame& frame0, const Frame& frame1, float t) {
  const float span = frame1.Time - frame0.Time;
  // The negated test also catches a span that is not a number. Frames at 1.0 s and 1.5 s with t =
  // 1.2 give 0.2 / 0.5 = 0.4.
  if (!(span > 0)) return 0;
  return engine::math::Clamp01((t - frame0.Time) / span);
}

void GhostPlayerJetpack::Pose(const Frame& f0, const Frame& f1, float t) {
  for (const PartLink& link : kParts) {
    engine::Transform* part = (man.*link.part).Get();
    if (!part) continue;
    const GhostData::PartsData& a = f0.*link.pose;
    const GhostData::PartsData& b = f1.*link.pose;
    part->SetPositionAndRotation(a.Position + (b.Position - a.Position) * t, engine::Slerp(a.Rotation, b.Rotation, t));
  }
  // Sizes 0 and 2 at t = 0.25 give a scale of 0.5. A burner whose size falls to 0 is scaled to
  // nothing, not stopped.
  auto burner = [t](engine::ParticleSystem* ps, float size0, float size1) {
    if (!ps) return;
    const float size = size0 + (size1 - size0) * t;
    if (size > 0 && !ps->IsPlaying()) ps->Play();
    ps->transform()->SetLocalScale(engine::Vector3(size));
  };
  burner(burnerL.Get(), f0.BurnerSizeL, f1.BurnerSizeL);
  burner(burnerR.Get(), f0.BurnerSizeR, f1.BurnerSizeR);
}

void GhostPlayerJetpack::ManualUpdate(float deltaTime) {
  if (!ghostData) return;
  time += deltaTime;
  const auto& history = ghostData->History;
  if (history.empty()) {
    engine::Log::Error("なんか変");
    return;
  }
  // The frame search goes on from where it stopped: playback only moves forward.
  size_t i = static_cast<size_t>(std::max(nextPlayIndex, 0));
  while (i < history.size() && !(history[i].Time > time)) ++i;
  // Both start at the last frame, so past the end the span is zero and the final pose holds. With
  // frames at 0, 0.1 and 0.2 s and the clock at exactly 0.1, the search stops at index 2 and the
  // blend is 0 from index 1.
  const Frame* frame0 = &history.back();
  const Frame* frame1 = frame0;
  if (i < history.size()) {
    nextPlayIndex = static_cast<int32_t>(i);
    frame1 = &history[i];
    frame0 = i == 0 ? frame1 : &history[i - 1];
  }
  Pose(*frame0, *frame1, Blend(*frame0, *frame1, time));

  const auto& hit = ghostData->BreakInfo;
  if (!brokeObstacle && hit && hit->Time < time) {
    engine::Log::Info("break!");
    // Set whether or not there is a level, so the break is handled once per ManualStart.
    brokeObstacle = true;
    if (level) level->BreakObstacle(hit->Id, hit->RelativeVelocity, hit->HitPosition);
  }
}
