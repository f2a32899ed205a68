#pragma once
// The kit's service component, placed once in the game's scene. It keeps the install's service
// record (with the game's data inside), draws and stores the A/B groups, counts play and level
// time, turns level start, end, fail and coin pick-ups into analytics events, paces interstitials
// and the store review, forwards logged exceptions and the install's attribution to analytics,
// and drives the sound manager, the advertisement service and the analytics queue once per frame.
//
// Its overlay canvas (the emergency next button of a hung advertisement, the no-connection
// window) is shown only while something on it is. Time while an advertisement plays counts
// neither as play time nor towards the level's time or the next interstitial.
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
#include "services/IVibrator.h"
#include "services/NoConnectionWindow.h"
#include "services/SystemServiceSaveData.h"
#include "services/VibrationToggleButton.h"
#include "engine/platform/sdk/ReviewSdk.h"
#include "engine/ui/Canvas.h"
#include "sound/SoundManager.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class ComponentRegistry;
}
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

  template <class V>
  void Reflect(V& v) {
    v("reviewRequestTimeInSeconds", reviewRequestTimeInSeconds);
    v("resolutionSettings", resolutionSettings);
    v("soundManager", soundManager);
    v("adService", adService);
    v("canvas", canvas);
    v("canvasTransform", canvasTransform);
    v("vibrationToggleButton", vibrationToggleButton);
  }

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
  void CheckAdjustNewAttStatus();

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
  void AddEvent(std::string_view name, std::vector<Analytics::Param> params = {});
  engine::Routine CoRequestStoreReview();
  void UpdateOverlay(float dt);

  SaveData saveData;
  std::shared_ptr<Analytics> analytics;
  engine::Ref<AdjustWrapper> adjust;
  std::unique_ptr<AdKeys> adKeys;
  engine::Ref<Dovra::NoConnectionWindow> noConnectionWindow;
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
