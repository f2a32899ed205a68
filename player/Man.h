#pragma once
// The man's body: names its fifteen parts and enumerates them root first. Every per-part loop of
// the flight controls runs in EnumerateParts() order.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "ghost/BodyParts.h"
#include "player/ManPart.h"

#include <array>

class Man : public engine::Component {
 public:
  struct BodyParts {
    engine::Ref<ManPart> head, leftForearm, rightForearm, leftUpperArm, rightUpperArm, leftHand, rightHand, pelvis,
        chest, leftFoot, rightFoot, leftLeg, rightLeg, leftThigh, rightThigh;

    ManPart* Head() const { return head.Get(); }
    ManPart* LeftForearm() const { return leftForearm.Get(); }
    ManPart* RightForearm() const { return rightForearm.Get(); }
    ManPart* LeftUpperArm() const { return leftUpperArm.Get(); }
    ManPart* RightUpperArm() const { return rightUpperArm.Get(); }
    ManPart* LeftHand() const { return leftHand.Get(); }
    ManPart* RightHand() const { return rightHand.Get(); }
    ManPart* Pelvis() const { return pelvis.Get(); }
    ManPart* Chest() const { return chest.Get(); }
    ManPart* LeftFoot() const { return leftFoot.Get(); }
    ManPart* RightFoot() const { return rightFoot.Get(); }
    ManPart* LeftLeg() const { return leftLeg.Get(); }
    ManPart* RightLeg() const { return rightLeg.Get(); }
    ManPart* LeftThigh() const { return leftThigh.Get(); }
    ManPart* RightThigh() const { return rightThigh.Get(); }

    template <class V>
    void Reflect(V& v) {
      ReflectBodyParts(*this, v);
    }
  };

  static constexpr size_t PartCount = 15;

  BodyParts parts;

  template <class V>
  void Reflect(V& v) {
    v("parts", parts);
  }

  const BodyParts& Parts() const { return parts; }
  // Root first: pelvis, chest, upper arms, forearms, hands, thighs, legs, feet, head. A part the
  // template left empty reads null here.
  std::array<ManPart*, PartCount> EnumerateParts() const;
  // True (and a log line naming the first missing part) when every part is set.
  bool CheckParts() const;
};
