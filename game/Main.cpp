#include "game/Main.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"

#include <cmath>

using engine::Log;

int Main::TargetFrameRateFor(int numerator, int denominator) {
  if (denominator == 0) return 60;
  auto hz = static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
  return static_cast<int>(std::nearbyint(hz));  // the default rounding mode: ties to even
}

void Main::Start() {
  const engine::ScreenInfo screen = engine::Application::Screen();
  engine::Application::SetTargetFrameRate(TargetFrameRateFor(screen.refreshNumerator, screen.refreshDenominator));

  if (!systemService) {
    Log::Error("Main: no system service in the scene; the game cannot start");
    return;
  }
  systemService->ManualStart(cpiTestKit.Get(), abTests.CreateEntries(), nullptr);
  systemService->OnPrevLevelButton = [this] { levelMoveRequest = LevelMoveRequest::Back; };
  systemService->OnNextLevelButton = [this] { levelMoveRequest = LevelMoveRequest::Next; };

  for (auto& [prefix, value] : abTestOverrides) abTests.SetOverride(prefix, value);
  abTests.FetchAssigned(systemService->GetAbTestValueList());

  LoadTables();

  auto& settings = engine::Settings::Current();
  levelIndex = settings.GetInt(levelIndexKey, 0);
  longLevelIndex = settings.GetInt(longLevelIndexKey, 0);

  userData = systemService->LoadUserData<UserData>();
  userData.Migration(skinTable.get(), [this] { SaveUserData(); });

  // The HUD widgets (retry button, guide, timer, level counter) start here once they exist.

  const auto& entries = skinTable ? skinTable->Entries() : std::vector<SkinTable::Entry>{};
  playerTemplateId = entries.empty() ? 0 : entries.front().PlayerTemplateId();
  enableRewardedEffectAtLevelStart = userData.EnableRewardedEffect();
  if (enableRewardedEffectAtLevelStart) playerTemplateId = SkinMasterTable::SuperManId;

  int simpleUi = abTests.SimpleUiVersion();
  if (simpleUi == 2 || simpleUi == 3) SkinRandomChoose();
  if (abTests.RewardVersion() > 0) systemService->LoadRewarded();
  startedUp = true;
}

void Main::LoadTables() {
  auto takeNames = [](const std::vector<std::string>& from, std::vector<std::string>& into) {
    if (!from.empty()) into = from;
  };
  if (auto t = LevelTable::LoadOrDefault(abTests.LevelTableName())) takeNames(t->LevelNames(), levelNames);
  if (auto t = LevelTable::LoadLongOrDefault(abTests.LongLevelTableName())) takeNames(t->LevelNames(), longLevelNames);
  if (auto t = FailTextTable::LoadOrDefault(abTests.LevelFailTextTableName())) takeNames(t->Texts(), levelFailTexts);
  skinTable = SkinTable::LoadOrDefault(abTests.SkinTableName());
  if (skinTable) skinTable->SetPriceMultiply(SkinTable::PriceMultiplyFor(abTests.CoinVersion()));
}

void Main::SaveUserData() {
  if (systemService) systemService->SaveUserData(userData);
}

void Main::SkinRandomChoose() {
  if (!skinTable || skinTable->Entries().empty() || userData.EnableRewardedEffect()) return;
  const auto& entries = skinTable->Entries();
  int simpleUi = abTests.SimpleUiVersion();
  if (levelIndex < (simpleUi < 3 ? 3 : 9)) {
    playerTemplateId = entries.front().PlayerTemplateId();
    return;
  }
  // A table without any entry that passes is a content error: keep the current skin rather than
  // draw forever.
  auto passes = [&](int32_t id) {
    return id != SkinMasterTable::SuperManId && !(simpleUi > 2 && id == 6) && id != playerTemplateId;
  };
  bool any = false;
  for (const auto& e : entries) any |= passes(e.PlayerTemplateId());
  if (!any) {
    Log::Error("Main.SkinRandomChoose: the skin table has no skin to choose");
    return;
  }
  for (;;) {
    const auto& e = entries[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(entries.size())))];
    if (passes(e.PlayerTemplateId())) {
      playerTemplateId = e.PlayerTemplateId();
      return;
    }
  }
}

void Main::VibrateWeak() {
  if (systemService && systemService->HasVibrator())
    systemService->VibrateWeak();
  else
    Log::Info("Vibrator not found.");
}

void Main::VibrateStrong() {
  if (systemService && systemService->HasVibrator())
    systemService->VibrateStrong();
  else
    Log::Info("Vibrator not found.");
}

void RegisterGameTypes(engine::ComponentRegistry& registry) { registry.Add<Main>("Main"); }
