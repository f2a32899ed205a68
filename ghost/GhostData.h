#pragma once
// A recorded run: the man's pose about ten times a second, kept as one JSON file per level in the
// persistent data folder (the level name + ".json") for the best clear, and in memory for the
// latest failed runs. The file's forms and the checks a file must pass are in GhostFile.h.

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
  // Sets Version to the compact file form's (and Skin 0 to 1), encodes the record and writes it
  // atomically in the background: the file holds the old record or the new one, never a mix.
  void Save(const std::string& levelName);
  // The stored record of the level, or null when there is none or it fails a check (one error
  // line naming the file and the reason).
  static std::shared_ptr<GhostData> Load(const std::string& levelName);
  // The ghost player template of this record's skin ("_Best" for the best run); null for a skin
  // without one.
  std::shared_ptr<engine::Template> LoadPlayerTemplate(bool isBestRecord) const;
  static const char* TemplatePath(SkinType skin);

  // The object form of earlier builds (file version 1).
  virtual std::string ToJsonText() const;
  // The text Save writes.
  virtual std::string ToFileText() const;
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

  // Ten minutes at ten frames a second. An intact man who comes to rest never fails, so an
  // attempt can last for hours; past this the record keeps its first ten minutes (a ghost that
  // long would never be watched to its end anyway) and memory stays bounded.
  static constexpr int32_t kMaxFrames = 6000;

  template <class V>
  void Reflect(V& v) {
    GhostData::Reflect(v);
    v("History", History);
  }

  // Appends the frame, unless the record is full (then false); BestZ follows the chest's largest z.
  bool AddFrame(const HistoryFrame& frame);
  std::string ToJsonText() const override;
  std::string ToFileText() const override;
};
