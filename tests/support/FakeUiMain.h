#pragma once
// The game controller as the screens see it, for view tests: every value settable, every request
// recorded in the order it came. Purchases follow the game controller's rule (refused when owned
// or too dear; otherwise the coins are spent and the skin is owned), so that a list sees the
// saved data change as it would in the game.

#include "data/UserData.h"
#include "services/AbTests.h"
#include "support/AbTestValues.h"
#include "ui/views/IUiMain.h"

#include <string>
#include <utility>
#include <vector>

namespace jetflight::testing {

class FakeUiMain : public IUiMain {
 public:
  AbTests abTests = MakeAbTests({});
  UserData userData;
  bool longLevelSequence = false;
  int32_t levelIndex = 0, longLevelIndex = 0;
  bool enableRewardedEffectAtLevelStart = false;
  bool rewardedReady = false;
  std::vector<LevelProgressGauge::CheckPoint> checkPoints;
  UIViewRoot* viewRoot = nullptr;
  std::shared_ptr<SkinTable> skinTable;
  int32_t playerTemplateId = 1;
  std::vector<std::string> requests;

  void SetAb(const std::vector<std::pair<std::string, std::string>>& values) { abTests = MakeAbTests(values); }

  const AbTests& GetAbTests() const override { return abTests; }
  Dovra::SoundManager* SoundManager() const override { return nullptr; }
  void VibrateWeak() override {}
  void VibrateStrong() override {}
  const UserData& GetUserData() const override { return userData; }
  bool LongLevelSequence() const override { return longLevelSequence; }
  void GetCoin(int32_t) override {}
  int32_t LevelIndex() const override { return levelIndex; }
  int32_t LongLevelIndex() const override { return longLevelIndex; }
  bool EnableRewardedEffectAtLevelStart() const override { return enableRewardedEffectAtLevelStart; }
  bool RewardedReady() const override { return rewardedReady; }
  const std::vector<LevelProgressGauge::CheckPoint>& LevelProgressCheckPoints() const override { return checkPoints; }
  UIViewRoot* GetUIViewRoot() const override { return viewRoot; }
  const std::shared_ptr<SkinTable>& GetSkinTable() const override { return skinTable; }
  int32_t PlayerTemplateId() const override { return playerTemplateId; }
  void PlayRewardAds() override { requests.push_back("reward"); }
  void ChangeToLongLevelSequence() override { requests.push_back("long"); }
  void ChangeToNormalLevelSequence() override { requests.push_back("normal"); }
  void RetryLevel() override { requests.push_back("retry"); }
  void ChangeSkin(const SkinTable::Entry& entry) override {
    requests.push_back("skin " + std::to_string(entry.PlayerTemplateId()));
  }
  bool PurchaseSkin(const SkinTable::Entry& entry) override {
    requests.push_back("purchase " + std::to_string(entry.PlayerTemplateId()));
    if (userData.IsUnlockedSkin(entry.PlayerTemplateId()) || userData.Coins() < entry.Price()) return false;
    userData.UseCoin(entry.Price());
    userData.UnlockSkin(entry.PlayerTemplateId());
    return true;
  }
};

}  // namespace jetflight::testing
