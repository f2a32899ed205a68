/*
 * Lists the man's parts in one fixed order and checks that each is set. ManControlJetpack calls
 * CheckParts before it starts, since its later loops use the pointers without a null test.
 */
#include "player/Man.h"

#include "engine/core/Log.h"

std::array<ManPart*, Man::PartCount> Man::EnumerateParts() const {
  const BodyParts& p = parts;
  return {p.Pelvis(),      p.Chest(),    p.LeftUpperArm(), p.RightUpperArm(), p.LeftForearm(),
          p.RightForearm(), p.LeftHand(), p.RightHand(),    p.LeftThigh(),     p.RightThigh(),
          p.LeftLeg(),      p.RightLeg(), p.LeftFoot(),     p.RightFoot(),     p.Head()};
}

bool Man::CheckParts() const {
  // Must keep the order of EnumerateParts: index i pairs a part with its name, so a swap would log
  // the wrong one.
  static constexpr const char* names[PartCount] = {"pelvis",     "chest",       "leftUpperArm", "rightUpperArm",
                                                   "leftForearm", "rightForearm", "leftHand",     "rightHand",
                                                   "leftThigh",  "rightThigh",  "leftLeg",      "rightLeg",
                                                   "leftFoot",   "rightFoot",   "head"};
  auto all = EnumerateParts();
  for (size_t i = 0; i < PartCount; ++i) {
    if (!all[i]) {
      engine::Log::Error("Man \"{}\": part \"{}\" is not set; the man cannot fly", name(), names[i]);
      return false;
    }
  }
  return true;
}
