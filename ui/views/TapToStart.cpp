/*
 * Sets up the start page for each level and times its retry button. ManualStart shows the parts by
 * PressStartVersion and level index, replaces the listeners and rebuilds the picker from the table
 * ChooseSkinTable finds. Level-sequence and skin clicks call main straight from the callback,
 * while a retry click only sets a flag, which stays readable until the next ManualStart.
 */
#include "ui/views/TapToStart.h"

#include "player/Player.h"
#include "services/AbTests.h"
#include "ui/views/IUiMain.h"
#include "ui/views/SkinTableElement.h"
#include "ui/views/SkinThumbnail.h"
#include "ui/views/ViewParts.h"

#include <fmt/format.h>

using views::ReplaceClickListener;
using views::SetActive;

void TapToStart::ManualStart(IUiMain* m, bool longLevelSequence, int32_t levelIndex, int32_t longLevelIndex,
                             const std::string& levelTitleStr) {
  main = m;
  const AbTests& ab = main->GetAbTests();
  const int32_t pressStart = ab.PressStartVersion();
  // Reset before the check of `enable`, so a page that is switched off does not keep an old click.
  retryButtonClicked = false;
  countdownRetryButton = 0;
  enable = pressStart > 0;
  SetActive(viewRoot, enable);
  // SetInvisible may have closed the page in the level before, so each start opens it again.
  SetActive(tapToStartViewRoot, true);
  SetActive(skinViewRoot, false);
  SetActive(levelTitle, pressStart < 4);
  SetActive(tapToStartLabel, pressStart < 4);
  SetActive(captionRoot, pressStart < 4);
  if (!enable) return;  // hidden, so its buttons cannot be pressed

  ReplaceClickListener(startButton, [this] { OnClickedStartButton(); });
  // Versions of 0 or less have returned above, so this means version 1 only.
  SetActive(startButton, pressStart <= 1);
  ReplaceClickListener(retryButton, [this] { retryButtonClicked = true; });

  views::SetText(levelCounter, fmt::format("关卡\n{0}", longLevelSequence ? longLevelIndex + 1 : levelIndex + 1));
  views::SetText(levelTitle, levelTitleStr);

  SetActive(longLevelButtonLock, levelIndex < kLongLevelUnlockLevel);
  views::SetText(longLevelButtonLockLevel, fmt::format("{0}", kLongLevelUnlockLevel));

  const bool skinsOpen = levelIndex >= ab.SkinOpenLevel();
  SetActive(longLevelButton, !longLevelSequence && skinsOpen);
  if (longLevelButton) {
    longLevelButton->onClick.RemoveAllListeners();
    const bool open = levelIndex >= kLongLevelUnlockLevel;
    longLevelButton->interactable = open;
    if (open) longLevelButton->onClick.AddListener([this] { main->ChangeToLongLevelSequence(); });
  }
  // Not tied to skinsOpen, so the way back is there at any level index.
  SetActive(longLevelBackButton, longLevelSequence);
  ReplaceClickListener(longLevelBackButton, [this] { main->ChangeToNormalLevelSequence(); });

  SetActive(skinButton, pressStart != 3 && skinsOpen);
  ChooseSkinTable();
  ReplaceClickListener(skinButton, [this] { SetActive(skinViewRoot, true); });
  ReplaceClickListener(skinBackButton, [this] { SetActive(skinViewRoot, false); });
  RebuildPicker(levelIndex);
}

void TapToStart::ChooseSkinTable() {
  const std::string& named = main->GetAbTests().SkinTableName();
  skinTable = named.empty() ? nullptr : SkinTable::Load(named);
  // Covers both an empty name and a table that fails to load. If this one is absent too, skinTable
  // stays null and the picker stays empty.
  if (!skinTable) skinTable = SkinTable::Load(skinTable6);  // without a message, as the table may be left out
}

void TapToStart::RebuildPicker(int32_t levelIndex) {
  // Cleared before the checks, so the entries of an earlier level go even when no new ones can be
  // built.
  views::ClearChildren(skinTableContentRoot.Get());
  if (!skinTable || !skinTableElementTemplate || !skinTableContentRoot) return;
  const auto& entries = skinTable->Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    engine::GameObject* go = skinTableElementTemplate->Instantiate(*scene(), skinTableContentRoot.Get());
    auto* element = go ? go->GetComponent<SkinTableElement>() : nullptr;
    if (!element) continue;
    const auto& e = entries[i];
    // The index is the position in the table, even if an earlier entry was skipped. A condition
    // level of 5 is locked at level index 4 and open at 5. The callback holds its own reference to
    // the table, so the index keeps matching it after skinTable is replaced.
    element->ManualStart(static_cast<int32_t>(i), views::SkinThumbnailSprite(e.Thumbnail()), e.ConditionLevel(),
                         levelIndex < e.ConditionLevel(), [this, table = skinTable](int32_t index) {
                           main->ChangeSkin(table->Entries()[static_cast<size_t>(index)]);
                         });
  }
}

void TapToStart::ManualUpdate(float deltaTime, const Player* player) {
  if (player && player->IsGrounding()) countdownRetryButton = kRetryVisibleAfterTakeOff;
  if (countdownRetryButton > 0) {
    countdownRetryButton -= deltaTime;
    // The countdown runs on under the open picker; closing it in time brings the button back.
    SetActive(retryButton, !views::ActiveInHierarchy(skinViewRoot));
  } else {
    SetActive(retryButton, false);
  }
}

void TapToStart::SetInvisible() {
  // viewRoot stays active; only the page and the picker inside it are closed.
  SetActive(tapToStartViewRoot, false);
  SetActive(skinViewRoot, false);
}
