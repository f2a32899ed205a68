#pragma once
// The kit's service component, placed once in the game's scene. It keeps the install's service
// record (with the game's data inside), draws and stores the A/B groups, counts play and level
// time, turns level start, end, fail and coin pick-ups into analytics events, paces interstitials
// and the store review, forwards logged exceptions and the install's attribution to analytics,
// and drives the sound manager, the advertisement service and the analytics queue once per frame.
//
// Its overlay canvas (the emergency next button of a hung advertisement, the no-connection
// window, the debug menu, the frame-time view and the level-move buttons) is shown only while
// something on it is. Time while an advertisement plays counts neither as play time nor towards
// the level's time or the next interstitial.
//
// It also adapts the rendering cost to the device (SystemServiceResolution.cpp, with the
// arithmetic in QualityLadder.h): at start it applies the stored quality, once a level has run
// for `resolutionUpdateTimeThreshold` seconds it may step down, and at the next level start it
// may step down, keep or step up, from the frame rate measured over the level.
//
// The engine calls its per-frame Update (before the game controller's); the game controller calls
// everything else.

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "services/AbTestEntry.h"
#include "services/AbTestValueList.h"
#include "services/AdKeys.h"
#include "services/AdService.h"
#include "services/AdjustWrapper.h"
#include "services/Analytics.h"
#include "services/HiddenCommand.h"
#include "services/IVibrator.h"
#include "services/NoConnectionWindow.h"
#include "services/QualityLadder.h"
#include "services/ResolutionSettings.h"
#include "services/SystemServiceSaveData.h"
#include "services/VibrationToggleButton.h"
#include "engine/platform/sdk/ReviewSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "sound/SoundManager.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class ComponentRegistry;
}
namespace Dovra {
class DebugMenuBase;
class FpsView;
}  // namespace Dovra
namespace Dovra::HyperCasual {

class CpiTestKit;

class SystemService : public engine::Component, public IVibrator {
 public:
  using SaveData = SystemServiceSaveData;
  static constexpr const char* saveDataSettingsKey = "Dovra.HyperCasual.SystemService.SaveData";

  // ---- scene settings ----
  int32_t reviewRequestTimeInSeconds = 1200;
  ResolutionSettings resolutionSettings;
  engine::Ref<Dovra::SoundManager> soundManager;
  engine::Ref<AdService> adService;
  // The service's own overlay, and the parent of the windows it makes.
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::Transform> canvasTransform;
  // A settings toggle for vibration, when the scene places one (the game's does not).
  engine::Ref<Dovra::VibrationToggleButton> vibrationToggleButton;
  // The tap sequence that opens the debug menu, and the resource path of the menu's template,
  // loaded on first use (so that a broken menu costs the menu, never the game's start).
  engine::Ref<Dovra::HiddenCommand> hiddenCommand;
  std::string debugMenuTemplate;
  // The previous and next level buttons for testers, shown by the debug menu's toggle.
  engine::Ref<engine::GameObject> levelButtonsRoot;
  engine::Ref<engine::ui::Button> prevLevelButton;
  engine::Ref<engine::ui::Button> nextLevelButton;

  template <class V>
  void Reflect(V& v) {
    v("reviewRequestTimeInSeconds", reviewRequestTimeInSeconds);
    v("resolutionSettings", resolutionSettings);
    v("soundManager", soundManager);
    v("adService", adService);
    v("canvas", canvas);
    v("canvasTransform", canvasTransform);
    v("vibrationToggleButton", vibrationToggleButton);
    v("hiddenCommand", hiddenCommand);
    v("debugMenuTemplate", debugMenuTemplate);
    v("levelButtonsRoot", levelButtonsRoot);
    v("prevLevelButton", prevLevelButton);
    v("nextLevelButton", nextLevelButton);
  }

  static constexpr const char* kFpsViewTemplatePath = "Dovra/Prefabs/FpsView";

  // Service counters advance before the game reads them in its own frame update.
  int ExecutionOrder() const override { return -100; }

  // ---- start-up and game hooks ----
  void ManualStart(CpiTestKit* cpiTestKit, const AbTestEntries& abTestEntries,
                   const std::function<void()>& onTestGroupAssign);
  AbTestValueList GetAbTestValueList() const { return AbTestValueList(&saveData.testGroupValues); }

  void OnLevelStart(bool isLongLevelSequence, bool opaqueTextureEnabled, bool sendEvent);
  void OnLevelEnd(bool isLongLevelSequence, bool sendEvent);
  void OnLevelFail(bool isLongLevelSequence, bool sendEvent);
  void OnPastLevelEnd(bool sendEvent);
  void OnPastLevelFail(bool sendEvent);
  void OnGetCoin(bool longLevelSequence, int32_t levelIndex, int32_t coinId, int32_t totalCoins);
  void OnPurchase(const Analytics::PurchaseItem& item);

  // Interstitial and store-review pacing after a level (see the .cpp for the rules).
  engine::Routine CoTryShowInterstitial(float interval, std::string placement);
  void ResetInterstitialTimer() { interstitialTimer = 0; }
  engine::Routine CoShowRewarded();
  void LoadRewarded();
  void HideBanner();
  void ShowMediationDebugger();
  void ShowCreativeDebugger();
  // The store review flow at once, outside the pacing (debug menu).
  void RequestInAppReviewForDebug();
  // Creates the no-connection window under canvasTransform; interstitials then wait while the
  // device has been offline for longer than `torrelanceSeconds`. The game does not call it.
  void InitNoConnectionWindow(float torrelanceSeconds);

  // The game's data record, kept as JSON text inside the service record. A record that cannot be
  // read whole keeps what can be read, and its text is kept beside (KeepUnreadableCopy).
  template <class T>
  T LoadUserData();
  template <class T>
  bool SaveUserData(const T& data);
  bool HasUserData() const { return !saveData.userData.empty(); }

  // Stores a record's text that could not be read whole under its own key beside the record,
  // "<saveDataSettingsKey>.unreadable.<what>.<UTC time>", and flushes: whatever was lost from the
  // live record can still be recovered from it, and no later save touches it. Returns the key.
  std::string KeepUnreadableCopy(std::string_view what, const std::string& text);

  // Debug reset: a fresh record with fresh groups; nothing more is saved until the next run.
  void ResetSaveData();
  // After a reset every save of this run is refused (and logged); the debug menu says so.
  bool SavesRefused() const { return onceSaveDataReseted; }
  void CheckAdjustNewAttStatus();

  // ---- debug aids ----
  void ShowDebugMenu();
  void SetEnableFpsView(bool enabled);
  void SetEnableLevelMoveDebug(bool enabled);
  Dovra::DebugMenuBase* DebugMenu() const;
  Dovra::FpsView* GetFpsView() const;

  // ---- resolution and quality (SystemServiceResolution.cpp) ----
  // Applies a quality state: the render resolution for `dpi` (the shorter side at least minVmin
  // pixels, never above the screen's), the pipeline asset by the long side, its MSAA, cascades
  // and shadow distance. Returns the dpi really applied.
  float ApplyResolution(float dpi, int32_t msaa, bool shadowCascadeEnabled);
  // Applies and stores a state that differs from the stored one.
  void TryApplyResolution(float newDpi, int32_t newMsaa, bool newShadowCascadeEnabled, float fps);
  // One decision from the average frame time of a level, in milliseconds.
  void TryChangeResolution(float avgFrameTime, bool downOnly);
  void UpResolution(float& dpi, int32_t& msaa, bool& shadowCascadeEnabled) const;
  void DownResolution(float& dpi, int32_t& msaa, bool& shadowCascadeEnabled) const;
  float CalcDpiScore(float dpi, int32_t msaa, bool shadowCascaded) const;
  float CalcResoScore(float fps, float dpi, int32_t msaa, bool shadowCascaded, float maxFps) const;
  static int32_t RoundUp4(int32_t x) { return (x + 3) & ~3; }
  void ApplyOpaqueTextureSetting();
  void SetShadowDistanceOverride(float value);
  void ClearShadowDistanceOverride() { SetShadowDistanceOverride(0); }
  void UpdateShadowDistance();
  QualityLadder Ladder() const { return QualityLadder(resolutionSettings, physicalDpi); }
  // Measurement runs: from ManualStart on, the quality is `steps` steps down the ladder from its
  // top and no decision changes it. The state is stored like any applied state.
  void PinQualityRung(int steps) { pinnedRung = steps; }

  // ---- properties ----
  float ScreenDpi() const { return saveData.urpDpi; }
  int32_t MsaaSamples() const { return saveData.msaa; }
  bool ShadowCascaded() const { return saveData.shadowCascadeEnabled; }
  bool HasHighPerformance() const { return saveData.urpDpi >= physicalDpi; }
  int32_t BuildVersion() const { return buildVersion; }
  bool AdPlaying() const { return adService && adService->Playing(); }
  bool LastRewardedReceived() const { return adService && adService->LastRewardedReceived(); }
  bool RewardedReady() const { return adService && AdService::IsReadyTimer(adService->RewardedLoadTimer()); }
  bool InterstitialReady() const {
    return adService && AdService::IsReadyTimer(adService->InterstitialLoadTimer());
  }
  Dovra::NoConnectionWindow* GetNoConnectionWindow() const { return noConnectionWindow.Get(); }
  float InterstitialTimer() const { return interstitialTimer; }
  float LevelTime() const { return levelTime; }
  int32_t LevelFrames() const { return levelFrames; }
  bool LastInterstitialShown() const { return lastInterstitialShown; }
  Dovra::SoundManager* SoundManager() const { return soundManager.Get(); }
  IVibrator* Vibrator() { return this; }
  const SaveData& GetSaveData() const { return saveData; }
  Analytics* GetAnalytics() const { return analytics.get(); }
  bool Started() const { return started; }

  std::function<void()> OnPrevLevelButton;
  std::function<void()> OnNextLevelButton;

  // ---- IVibrator ----
  bool HasVibrator() const override;
  bool VibrationEnabled() const override { return saveData.vibrationEnabled; }
  void SetEnableVibration(bool enabled) override;
  void VibrateWeak() override;
  void VibrateStrong() override;

  // ---- engine callbacks ----
  void Update() override;
  void OnDestroy() override;

  // Microseconds since 1970 of the earliest creation time of the install's folders, or the
  // largest 64-bit value when none can be read.
  int64_t GetInstallTimestamp() const;
  static int64_t GetDirectoryCreateTimestamp(const std::string& path);

 private:
  // Every save reaches the settings database at once and survives a killed app; none waits for
  // the disk on the main thread. The game's data (each coin, payout, purchase, reward time) is
  // committed; the service's own saves (level start, groups, quality, review, vibration) are
  // synced to the disk on a worker thread right after, and every level start makes one, with the
  // level index and everything before it. So a power cut can take back at most the coins of the
  // level being played, together with their collected ids, so those coins are there to be
  // collected again.
  void Save(engine::Settings::FlushMode mode = engine::Settings::FlushMode::DurableSoon);
  void InitializeAbTests(const AbTestEntries& entries);
  engine::Routine CoStart(bool firstOpen);
  void OnLogReceived(const std::string& logString, const std::string& stackTrace, engine::LogType type);
  void OnException(const std::string& logString, const std::string& stackTrace);
  void SendLevelResult(const char* logPrefix, const char* customName, bool typedLevelEnd, bool sendEvent);
  std::string LevelTimingText() const;
  // Milliseconds per frame of the level so far; 0 before its first frame.
  float AverageFrameTimeMs() const;
  void ApplyStoredQuality();
  void AddEvent(std::string_view name, std::vector<Analytics::Param> params = {});
  engine::Routine CoRequestStoreReview();
  void UpdateOverlay(float dt);

  SaveData saveData;
  std::shared_ptr<Analytics> analytics;
  engine::Ref<AdjustWrapper> adjust;
  std::unique_ptr<AdKeys> adKeys;
  engine::Ref<Dovra::NoConnectionWindow> noConnectionWindow;
  engine::Ref<Dovra::DebugMenuBase> debugMenu;
  engine::Ref<Dovra::FpsView> fpsView;
  AbTestEntries lastSetAbTestEntries;
  bool hasAbTestEntries = false;
  bool started = false;
  bool attributionSent = false;
  bool onceSaveDataReseted = false;
  bool lastInterstitialShown = false;
  bool opaqueTextureEnabled = false;
  int32_t buildVersion = 0;
  float levelTime = 0;
  int32_t levelFrames = 0;
  float interstitialTimer = 0;
  int32_t physicalWidth = 0, physicalHeight = 0;
  float physicalDpi = 0;
  float shadowDistanceOverride = 0;
  int pinnedRung = -1;
  int logSubscription = 0;
  int lowMemorySubscription = 0;
};

template <class T>
T SystemService::LoadUserData() {
  T data;
  if (saveData.userData.empty()) return data;
  std::vector<std::string> problems;
  const bool any = engine::json::FromJsonSalvaging(saveData.userData, data, problems);
  if (!problems.empty()) {
    engine::Log::Exception("SystemService.LoadUserData: " + engine::json::JoinProblems(problems) + " in " +
                           saveData.userData);
    KeepUnreadableCopy("userData", saveData.userData);
  }
  return any ? data : T();
}

template <class T>
bool SystemService::SaveUserData(const T& data) {
  saveData.userData = engine::json::ToJson(data);
  Save(engine::Settings::FlushMode::Committed);
  return true;
}

void RegisterServiceTypes(engine::ComponentRegistry& registry);

}  // namespace Dovra::HyperCasual
