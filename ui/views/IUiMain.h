#pragma once
// The game controller as the screens see it. The views get a pointer to this at start
// (`ManualStart(main)`), never to the game controller itself; game/Main implements it and tests
// give a small stand-in. It adds to what the man and the course objects see (IMain) the level
// indices, the reward state, the long-level check points, the view root, the skin table, and the
// requests a screen makes. None of the requests acts at once: each is served by the level loop
// (a rewarded advertisement, a reload, a move to the other sequence).

#include "data/SkinTable.h"
#include "player/IMain.h"
#include "ui/views/LevelProgressGauge.h"

#include <cstdint>
#include <memory>
#include <vector>

class UIViewRoot;

class IUiMain : public IMain {
 public:
  // 0-based indices of the normal and the long sequence (the normal one is read even while a long
  // level plays: the long levels and the skins open with it).
  virtual int32_t LevelIndex() const = 0;
  virtual int32_t LongLevelIndex() const = 0;
  // Whether the rewarded effect was on when the current level was loaded.
  virtual bool EnableRewardedEffectAtLevelStart() const = 0;
  // Whether a rewarded advertisement could be shown now.
  virtual bool RewardedReady() const = 0;
  // The coin check points of long levels, in order.
  virtual const std::vector<LevelProgressGauge::CheckPoint>& LevelProgressCheckPoints() const = 0;
  // Where views are loaded; null when the scene has none (views are then not shown).
  virtual UIViewRoot* GetUIViewRoot() const = 0;
  virtual const std::shared_ptr<SkinTable>& GetSkinTable() const = 0;
  // The skin id the next level load uses.
  virtual int32_t PlayerTemplateId() const = 0;

  // Asks for a rewarded advertisement (dropped unless one is ready).
  virtual void PlayRewardAds() = 0;
  virtual void ChangeToLongLevelSequence() = 0;
  virtual void ChangeToNormalLevelSequence() = 0;
  virtual void RetryLevel() = 0;
  // Makes the skin current and reloads the level, if the player may use it.
  virtual void ChangeSkin(const SkinTable::Entry& entry) = 0;
  // Spends coins on a skin; false (nothing changed) when it is owned or too dear.
  virtual bool PurchaseSkin(const SkinTable::Entry& entry) = 0;

 protected:
  ~IUiMain() = default;
};
