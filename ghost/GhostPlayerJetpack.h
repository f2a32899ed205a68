#pragma once
// The ghost of a jetpack run: each frame it poses the fifteen parts of its copy of the man
// between the two recorded frames around the playback time (positions interpolated linearly,
// rotations spherically), sizes and lights the two burners the same way, and, once, breaks the
// obstacle the run smashed into when the recording reaches the moment of the hit ("break!").
// Before the first frame and after the last it holds that frame's pose.
//
// Decisions:
// - The copy's parts are plain transforms named like the man's body parts (`man.head` ...): the
//   ghost library sits below the man's and cannot name his body, and a ghost needs nothing of a
//   body part but where it is.
// - A ghost has no physics at all: at start every rigid body, joint and collider below it is
//   removed. Colliders without bodies would still be static geometry tagged "Player" to the
//   course: they would collect coins, clear the goal and stop the man. The ghost templates hold
//   none; this keeps it so for any template.
// - Two frames with the same time (or times out of order) hold the earlier frame's pose instead
//   of dividing by zero.
// - A record without frames logs "なんか変" every frame and the ghost stays still, as it must
//   never have a pose that came from nowhere.

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneJson.h"
#include "ghost/BodyParts.h"
#include "ghost/GhostData.h"
#include "ghost/GhostPlayer.h"

#include <cstdint>
#include <memory>

class GhostPlayerJetpack final : public GhostPlayer {
 public:
  // The copy's parts, in the body's declared order.
  struct Body {
    engine::Ref<engine::Transform> head, leftForearm, rightForearm, leftUpperArm, rightUpperArm, leftHand, rightHand,
        pelvis, chest, leftFoot, rightFoot, leftLeg, rightLeg, leftThigh, rightThigh;

    template <class V>
    void Reflect(V& v) {
      ReflectBodyParts(*this, v);
    }
  };

  // ---- template content ----
  Body man;
  engine::Ref<engine::ParticleSystem> burnerL, burnerR;

  template <class V>
  void Reflect(V& v) {
    v("man", man);
    v("burnerL", burnerL);
    v("burnerR", burnerR);
  }

  void ManualStart(IGhostLevel* level, std::shared_ptr<GhostData> ghostData) override;
  void ManualUpdate(float deltaTime) override;

  float Time() const { return time; }
  int32_t NextPlayIndex() const { return nextPlayIndex; }
  bool BrokeObstacle() const { return brokeObstacle; }
  const GhostDataJetpack* Record() const { return ghostData.get(); }

  // The pose between two frames at `time` as the ghost shows it: t in [0, 1] from frame0 to
  // frame1, 0 when they share a time.
  static float Blend(const GhostDataJetpack::HistoryFrame& frame0, const GhostDataJetpack::HistoryFrame& frame1,
                     float time);

 private:
  void Pose(const GhostDataJetpack::HistoryFrame& frame0, const GhostDataJetpack::HistoryFrame& frame1, float t);

  IGhostLevel* level = nullptr;
  std::shared_ptr<GhostDataJetpack> ghostData;
  float time = 0;
  int32_t nextPlayIndex = 0;
  bool brokeObstacle = false;
};
