#pragma once
// The game controller: the one game component the engine drives directly. It starts the game
// (frame rate, A/B tests, services, tables, saved data) and runs the loop of levels.

#include "data/FailTextTable.h"
#include "data/LevelTable.h"
#include "data/SkinMasterTable.h"
#include "data/SkinTable.h"
#include "data/UserData.h"
#include "engine/assets/AssetJson.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "services/AbTests.h"
#include "services/CpiTestKit.h"
#include "services/SystemService.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class ComponentRegistry;
}

class Main : public engine::Component {
 public:
  enum class LevelMoveRequest : int32_t { None = 0, Next = 1, Back = 2, Reload = 3, ToLongLevel = 4, ToNormalLevel = 5 };

  static constexpr const char* levelIndexKey = "levelIndex";
  static constexpr const char* longLevelIndexKey = "longLevelIndex";

  // ---- scene settings ----
  std::shared_ptr<engine::Template> defaultPlayerTemplate;
  std::vector<std::string> levelNames{"Level0"};
  std::vector<std::string> longLevelNames{"LevelLongma 1"};
  std::vector<std::string> levelFailTexts{"Try Again!"};
  engine::Ref<Dovra::HyperCasual::CpiTestKit> cpiTestKit;
  engine::Ref<Dovra::HyperCasual::SystemService> systemService;
  SkinMasterTable skinMasterTable;

  template <class V>
  void Reflect(V& v) {
    v("defaultPlayerTemplate", defaultPlayerTemplate);
    v("levelNames", levelNames);
    v("longLevelNames", longLevelNames);
    v("levelFailTexts", levelFailTexts);
    v("cpiTestKit", cpiTestKit);
    v("systemService", systemService);
    v("skinMasterTable", skinMasterTable);
  }

  // Values forced for this run only (the command line's --ab), applied at start-up.
  void SetAbTestOverrides(std::vector<std::pair<std::string, std::string>> overrides) {
    abTestOverrides = std::move(overrides);
  }

  // ---- read-only state for other parts ----
  const AbTests& GetAbTests() const { return abTests; }
  UserData& GetUserData() { return userData; }
  const std::shared_ptr<SkinTable>& GetSkinTable() const { return skinTable; }
  int32_t LevelIndex() const { return levelIndex; }
  int32_t LongLevelIndex() const { return longLevelIndex; }
  bool LongLevelSequence() const { return longLevelSequence; }
  int32_t PlayerTemplateId() const { return playerTemplateId; }
  bool EnableRewardedEffectAtLevelStart() const { return enableRewardedEffectAtLevelStart; }
  Dovra::SoundManager* SoundManager() const { return systemService ? systemService->SoundManager() : nullptr; }
  bool RewardedReady() const { return systemService && systemService->RewardedReady(); }
  LevelMoveRequest PendingRequest() const { return levelMoveRequest; }
  bool StartedUp() const { return startedUp; }

  // ---- requests ----
  void SaveUserData();
  void RetryLevel() { levelMoveRequest = LevelMoveRequest::Reload; }
  void VibrateWeak();
  void VibrateStrong();

  // The target frame rate for a display refresh rate given as a ratio: rounded to the nearest
  // integer, ties to even (59.94 Hz gives 60, 72.5 Hz gives 72).
  static int TargetFrameRateFor(int numerator, int denominator);

  // ---- engine callbacks ----
  void Start() override;

 private:
  void LoadTables();
  void SkinRandomChoose();

  AbTests abTests;
  UserData userData;
  std::shared_ptr<SkinTable> skinTable;
  std::vector<std::pair<std::string, std::string>> abTestOverrides;
  int32_t levelIndex = 0;
  int32_t longLevelIndex = 0;
  bool longLevelSequence = false;
  int32_t playerTemplateId = 0;
  bool enableRewardedEffectAtLevelStart = false;
  LevelMoveRequest levelMoveRequest = LevelMoveRequest::None;
  bool startedUp = false;
};

void RegisterGameTypes(engine::ComponentRegistry& registry);
