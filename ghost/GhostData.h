#pragma once
// A recorded run: the man's pose about ten times a second, kept as one JSON file per level in the
// persistent data folder (the level name + ".json") for the best clear, and in memory for the
// latest failed runs.

#include "engine/core/Math.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
}

class GhostData {
 public:
  enum class SkinType : int32_t {
    None = 0,
    Jetpack = 1,
    CrimsonJetpack = 2,
    LowPowerJetpack = 3,
    BarrierJetpack = 4,
    SuperMan = 5,
    AngelWing = 7,
    DevilWing = 8,
    BigHead = 9,
  };

  struct PartsData {
    engine::Vector3 Position{0.0f};
    engine::Quaternion Rotation{1, 0, 0, 0};
    template <class V>
    void Reflect(V& v) {
      v("Position", Position);
      v("Rotation", Rotation);
    }
  };

  struct ObjectBreakInfo {
    int32_t Id = 0;
    float Time = 0;
    engine::Vector3 RelativeVelocity{0.0f};
    engine::Vector3 HitPosition{0.0f};
    int32_t RecordCount = 0;
    // Every field but RecordCount, which starts again at 0.
    ObjectBreakInfo Copy() const {
      ObjectBreakInfo c = *this;
      c.RecordCount = 0;
      return c;
    }
  };

  virtual ~GhostData() = default;

  int32_t Version = 0;
  SkinType Skin = SkinType::None;
  float BestZ = 0;
  float ClearTime = FLT_MAX;
  // The obstacle this run broke; memory only, never written.
  std::optional<ObjectBreakInfo> BreakInfo;

  template <class V>
  void Reflect(V& v) {
    v("Version", Version);
    v("Skin", Skin);
    v("BestZ", BestZ);
    v("ClearTime", ClearTime);
  }

  // The file of a level; empty (and an error logged) for a name that is not a plain file name.
  static std::string GetPath(const std::string& levelName);
  // Sets Version 1 (and Skin 0 to 1) and writes the record in the background.
  void Save(const std::string& levelName);
  // The stored record of the level, or null when there is none or it cannot be read.
  static std::shared_ptr<GhostData> Load(const std::string& levelName);
  // The ghost player template of this record's skin ("_Best" for the best run); null for a skin
  // without one.
  std::shared_ptr<engine::Template> LoadPlayerTemplate(bool isBestRecord) const;
  static const char* TemplatePath(SkinType skin);

  virtual std::string ToJsonText() const;
};

class GhostDataJetpack final : public GhostData {
 public:
  // The fifteen parts in the body's declared order, then the burners and the time.
  struct HistoryFrame {
    PartsData Head, LeftForearm, RightForearm, LeftUpperArm, RightUpperArm, LeftHand, RightHand, Pelvis, Chest,
        LeftFoot, RightFoot, LeftLeg, RightLeg, LeftThigh, RightThigh;
    float BurnerSizeL = 0;
    float BurnerSizeR = 0;
    float Time = 0;

    template <class V>
    void Reflect(V& v) {
      v("Head", Head);
      v("LeftForearm", LeftForearm);
      v("RightForearm", RightForearm);
      v("LeftUpperArm", LeftUpperArm);
      v("RightUpperArm", RightUpperArm);
      v("LeftHand", LeftHand);
      v("RightHand", RightHand);
      v("Pelvis", Pelvis);
      v("Chest", Chest);
      v("LeftFoot", LeftFoot);
      v("RightFoot", RightFoot);
      v("LeftLeg", LeftLeg);
      v("RightLeg", RightLeg);
      v("LeftThigh", LeftThigh);
      v("RightThigh", RightThigh);
      v("BurnerSizeL", BurnerSizeL);
      v("BurnerSizeR", BurnerSizeR);
      v("Time", Time);
    }
  };

  std::vector<HistoryFrame> History;

  template <class V>
  void Reflect(V& v) {
    GhostData::Reflect(v);
    v("History", History);
  }

  // Appends the frame; BestZ follows the chest's largest z.
  void AddFrame(const HistoryFrame& frame);
  std::string ToJsonText() const override;
};
