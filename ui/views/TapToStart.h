#pragma once
// The tap-to-start page over a level that has not started yet (PressStartVersion > 0): the level
// number ("关卡\n1"), the level's title and the caption inviting a tap (both below
// PressStartVersion 4), a start button (PressStartVersion 1 only: from 2 on the first touch on the
// play area closes the page), the long-level button (locked below level 20) or the way back from
// the long levels, and the skin button (not with PressStartVersion 3) that opens a small picker
// of the skin table by level. Its retry button, outside the page, shows while the man stands and
// for a second after take-off, but not over the open picker. Started at every level; each start
// replaces the buttons' listeners.
//
// The picker shows the skin table the A/B test names, else `skinTable6` (a table name). Below
// level 20 the long-level button stays in sight but greyed and deaf, as in the main views. The
// cards behind the title and the caption (`captionRoot`, optional) come and go with them.

#include "data/SkinTable.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

class IUiMain;
class Player;

class TapToStart : public engine::Component {
 public:
  static constexpr int32_t kLongLevelUnlockLevel = 20;
  static constexpr float kRetryVisibleAfterTakeOff = 1.0f;

  engine::Ref<engine::GameObject> viewRoot;
  engine::Ref<engine::GameObject> tapToStartViewRoot;
  engine::Ref<engine::GameObject> skinViewRoot;
  engine::Ref<engine::ui::Button> retryButton;
  engine::Ref<engine::ui::Button> startButton;
  engine::Ref<engine::ui::Button> longLevelButton;
  engine::Ref<engine::ui::Button> longLevelBackButton;
  engine::Ref<engine::ui::Button> skinButton;
  engine::Ref<engine::ui::Button> skinBackButton;
  engine::Ref<engine::ui::Text> levelCounter;
  engine::Ref<engine::ui::Text> levelTitle;
  engine::Ref<engine::ui::Text> tapToStartLabel;
  engine::Ref<engine::GameObject> captionRoot;
  engine::Ref<engine::GameObject> longLevelButtonLock;
  engine::Ref<engine::ui::Text> longLevelButtonLockLevel;
  std::string skinTable6 = "Default";
  // One entry of the picker: a SkinTableElement at its root.
  std::shared_ptr<engine::Template> skinTableElementTemplate;
  engine::Ref<engine::Transform> skinTableContentRoot;

  template <class V>
  void Reflect(V& v) {
    v("viewRoot", viewRoot);
    v("tapToStartViewRoot", tapToStartViewRoot);
    v("skinViewRoot", skinViewRoot);
    v("retryButton", retryButton);
    v("startButton", startButton);
    v("longLevelButton", longLevelButton);
    v("longLevelBackButton", longLevelBackButton);
    v("skinButton", skinButton);
    v("skinBackButton", skinBackButton);
    v("levelCounter", levelCounter);
    v("levelTitle", levelTitle);
    v("tapToStartLabel", tapToStartLabel);
    v("captionRoot", captionRoot);
    v("longLevelButtonLock", longLevelButtonLock);
    v("longLevelButtonLockLevel", longLevelButtonLockLevel);
    v("skinTable6", skinTable6);
    v("skinTableElementTemplate", skinTableElementTemplate);
    v("skinTableContentRoot", skinTableContentRoot);
  }

  void ManualStart(IUiMain* main, bool longLevelSequence, int32_t levelIndex, int32_t longLevelIndex,
                   const std::string& levelTitleStr);
  // `player` may be null (a level without one): he counts as flying.
  void ManualUpdate(float deltaTime, const Player* player);
  // A pointer went down on the play area: the page and the picker close.
  void SetInvisible();
  bool RetryButtonClicked() const { return retryButtonClicked; }
  bool Enabled() const { return enable; }
  const std::shared_ptr<SkinTable>& PickerTable() const { return skinTable; }

 private:
  void OnClickedStartButton() { SetInvisible(); }
  void ChooseSkinTable();
  void RebuildPicker(int32_t levelIndex);

  IUiMain* main = nullptr;
  bool retryButtonClicked = false;
  bool enable = false;
  float countdownRetryButton = 0;
  std::shared_ptr<SkinTable> skinTable;
};
