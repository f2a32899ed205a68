#pragma once
// The game's debug menu: the kit's menu (DebugMenuBase) with a coin editor, -10, -1, +1 and +10
// and a save button. The count may go below zero and is saved as it is.
//
// The edit goes through the game controller's live record (Main::UpdateCoinCountForDebug), not
// through a copy loaded from the service: the game controller saves its own record at every coin
// pick-up, which would write the old balance back over a copy's. A save the service refuses (after
// a save-data reset) is said on the menu's status line. Without a game controller in the scene
// (a kit scene) it edits the stored record through the service.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/DebugMenuBase.h"

class Main;

class DebugMenuAppCustom final : public Dovra::DebugMenuBase {
 public:
  std::string TypeName() const override { return "DebugMenuAppCustom"; }

  engine::Ref<engine::ui::Button> coinMinus10Button;
  engine::Ref<engine::ui::Button> coinMinus1Button;
  engine::Ref<engine::ui::Button> coinPlus1Button;
  engine::Ref<engine::ui::Button> coinPlus10Button;
  engine::Ref<engine::ui::Button> saveCoinCountButton;
  engine::Ref<engine::ui::Text> coinCountLabel;
  int32_t coinCount = 0;

  template <class V>
  void Reflect(V& v) {
    DebugMenuBase::Reflect(v);
    v("coinMinus10Button", coinMinus10Button);
    v("coinMinus1Button", coinMinus1Button);
    v("coinPlus1Button", coinPlus1Button);
    v("coinPlus10Button", coinPlus10Button);
    v("saveCoinCountButton", saveCoinCountButton);
    v("coinCountLabel", coinCountLabel);
  }

  void EditCoinCount(int32_t delta);
  void SaveCoinCount();

 protected:
  void OnManualStart() override;
  void OnShow() override;

 private:
  void WriteLabel();
  Main* main = nullptr;
};
