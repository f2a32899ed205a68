#pragma once
// This build's A/B tests and the typed values the game reads from them. The game controller
// calls CreateEntries() (handing the active entries to the system service, which draws an
// install's groups once) and then FetchAssigned() with the stored groups; the fields are only read
// afterwards.
//
// A test's value can be forced for one run (the command line's `--ab Prefix=value`) with
// SetOverride before FetchAssigned: the field then reads the forced text as if it had been drawn,
// while the stored groups, and so the analytics properties, stay as they are.

#include "services/AbTestsBase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class AbTests : public Dovra::HyperCasual::AbTestsBase {
 public:
  // Member names are the test keys, numbers their slots.
  enum class Test : int32_t {
    LevelTable = 0,
    Standup = 1,
    GoalPhysics = 1,
    HardHead = 1,
    PressStart = 1,
    Sound = 1,
    SkinTable = 1,
    Control = 2,
    TimerUI = 2,
    Ghost = 2,
    Camera2 = 2,
    ObstacleBreak = 2,
    InitialBoost = 2,
    Camera3 = 3,
    InterstitialLevel = 3,
    Vibration = 3,
    SkinOpenLevel = 3,
    Reward = 3,
    Breakable = 4,
    Control2 = 4,
    LevelFailTextTable = 4,
    Control3 = 4,
    SimpleUi = 4,
    Camera = 5,
    LevelCounterUI = 5,
    PressStart2 = 5,
    LongLevel = 5,
    OutgameInterstitial = 5,
    Coin = 5,
  };
  friend std::span<const Dovra::HyperCasual::AbTestSlotName> AbTestSlotNames(Test);

  void FetchAssigned(const Dovra::HyperCasual::AbTestValueList& values) override;

  // Forces the test `prefix` to read `value` in the next FetchAssigned (a later call for the same
  // test wins). Unknown tests are reported and ignored there.
  void SetOverride(std::string prefix, std::string value);
  void ClearOverrides() { overrides_.clear(); }
  const std::map<std::string, std::string, std::less<>>& Overrides() const { return overrides_; }
  // Splits "Prefix=value"; false (and nothing set) when there is no '=' or no prefix.
  static bool ParseOverride(std::string_view text, std::string& prefix, std::string& value);
  // Why forcing `prefix` to `value` must be refused (no such test in this build, or a test read as
  // a whole number given something else), or empty when it may be forced. Values outside a test's
  // own groups stay allowed: an install drawn by an earlier build can hold them. Forcing a test
  // that no field reads is allowed, and warned about when the values are fetched.
  static std::string CheckOverride(std::string_view prefix, std::string_view value);

  const std::string& LevelTableName() const { return levelTableName_; }
  const std::string& LongLevelTableName() const { return longLevelTableName_; }
  const std::string& SkinTableName() const { return skinTableName_; }
  const std::string& LevelFailTextTableName() const { return levelFailTextTableName_; }
  int32_t StandupVersion() const { return standupVersion_; }
  int32_t ControlVersion() const { return controlVersion_; }
  int32_t InterstitialLevel() const { return interstitialLevel_; }
  int32_t BreakableVersion() const { return breakableVersion_; }
  int32_t CameraVersion() const { return cameraVersion_; }
  int32_t TimerUIVersion() const { return timerUIVersion_; }
  int32_t GhostVersion() const { return ghostVersion_; }
  int32_t LevelCounterUIVersion() const { return levelCounterUIVersion_; }
  int32_t ObstacleBreakVersion() const { return obstacleBreakVersion_; }
  int32_t GoalPhysicsVersion() const { return goalPhysicsVersion_; }
  int32_t HardHeadVersion() const { return hardHeadVersion_; }
  int32_t PressStartVersion() const { return pressStartVersion_; }
  int32_t SoundVersion() const { return soundVersion_; }
  int32_t InitialBoostVersion() const { return initialBoostVersion_; }
  int32_t VibrationVersion() const { return vibrationVersion_; }
  int32_t SkinOpenLevel() const { return skinOpenLevel_; }
  int32_t CoinVersion() const { return coinVersion_; }
  int32_t SimpleUiVersion() const { return simpleUiVersion_; }
  int32_t RewardVersion() const { return rewardVersion_; }

 protected:
  void OnCreateEntries() override;
  using AbTestsBase::Set;
  void Set(std::string_view prefix, std::vector<std::string> values) override;

 private:
  // Which field a test is read into, text or whole number; a registered test that no entry names
  // is read by nothing in this build. `fallback` is a number test's own default where it is not
  // its first group's value.
  struct FieldReadEntry {
    std::string_view prefix;
    std::string AbTests::*text = nullptr;
    int32_t AbTests::*number = nullptr;
    std::optional<int32_t> fallback;
  };
  static std::span<const FieldReadEntry> FieldReads();
  static const FieldReadEntry* FindFieldRead(std::string_view prefix);

  // The registered test with this key; null, logged, when the build lacks it.
  const Dovra::HyperCasual::AbTestEntry* Registered(std::string_view prefix) const;
  const std::string* Forced(std::string_view prefix) const;
  // Reads the forced text, else the drawn group, else the test's first group (or its fallback).
  void Read(const Dovra::HyperCasual::AbTestValueList& values, const FieldReadEntry& read);

  std::map<std::string, std::string, std::less<>> overrides_;

  std::string levelTableName_;
  std::string longLevelTableName_;
  std::string skinTableName_;
  std::string levelFailTextTableName_;
  int32_t standupVersion_ = 0;
  int32_t controlVersion_ = 0;
  int32_t interstitialLevel_ = 2;
  int32_t breakableVersion_ = 0;
  int32_t cameraVersion_ = 0;
  int32_t timerUIVersion_ = 0;
  int32_t ghostVersion_ = 0;
  int32_t levelCounterUIVersion_ = 0;
  int32_t obstacleBreakVersion_ = 0;
  int32_t goalPhysicsVersion_ = 0;
  int32_t hardHeadVersion_ = 0;
  int32_t pressStartVersion_ = 0;
  int32_t soundVersion_ = 0;
  int32_t initialBoostVersion_ = 0;
  int32_t vibrationVersion_ = 0;
  int32_t skinOpenLevel_ = 0;
  int32_t coinVersion_ = 0;
  int32_t simpleUiVersion_ = 0;
  int32_t rewardVersion_ = 0;
};
