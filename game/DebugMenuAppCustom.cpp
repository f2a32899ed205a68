/*
 * Edits a working coin count on the debug menu and writes it out on request. Showing the menu
 * reloads the count, which drops unsaved edits; the four step buttons change only the count and
 * its label, and the save button alone stores it. Loading and saving both prefer the game
 * controller and fall back to the service.
 */
#include "game/DebugMenuAppCustom.h"

#include "data/UserData.h"
#include "engine/scene/Scene.h"
#include "game/Main.h"
#include "services/SystemService.h"

#include <fmt/format.h>

void DebugMenuAppCustom::OnManualStart() {
  main = gameObject()->scene()->FindObjectOfType<Main>(true);
  auto wire = [this](const engine::Ref<engine::ui::Button>& button, std::function<void()> f) {
    if (!button) return;
    // Clearing first keeps a repeated start from stacking listeners, which would make one press of
    // -10 take off 20.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(f));
  };
  wire(coinMinus10Button, [this] { EditCoinCount(-10); });
  wire(coinMinus1Button, [this] { EditCoinCount(-1); });
  wire(coinPlus1Button, [this] { EditCoinCount(1); });
  wire(coinPlus10Button, [this] { EditCoinCount(10); });
  wire(saveCoinCountButton, [this] { SaveCoinCount(); });
}

void DebugMenuAppCustom::OnShow() {
  if (main)
    coinCount = main->GetUserData().Coins();
  else if (systemService)
    coinCount = systemService->LoadUserData<UserData>().Coins();
  WriteLabel();
}

void DebugMenuAppCustom::EditCoinCount(int32_t delta) {
  coinCount += delta;
  WriteLabel();
}

void DebugMenuAppCustom::SaveCoinCount() {
  bool written = false;
  if (main) {
    written = main->UpdateCoinCountForDebug(coinCount);
  } else if (systemService) {
    // The whole record is loaded and written back, so that only the coins change in it.
    UserData data = systemService->LoadUserData<UserData>();
    data.UpdateCoinCountForDebug(coinCount);
    systemService->SaveUserData(data);
    written = !systemService->SavesRefused();
  }
  SetStatus(written ? fmt::format("Saved: {} coins", coinCount) : std::string(kSavesRefusedText));
}

void DebugMenuAppCustom::WriteLabel() {
  if (coinCountLabel) coinCountLabel->SetText(fmt::format("{}", coinCount));
}
