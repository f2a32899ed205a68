#pragma once
// The advertisement service: wraps the mediation SDK for an interstitial between levels, a
// rewarded advertisement the player asks for, and a banner at the bottom of the screen. Each
// full-screen kind has a load timer whose value says its state:
//
//   above 1e10                ready (a loaded advertisement waits; set to the largest float)
//   above 0, below 1e10       waiting: counts down in unscaled seconds, then a load is requested
//   above -1e10, at most 0    loading: a load is out, readiness is polled
//   at most -1e10             idle: no load wanted (rewarded only, until the game asks)
//
// Failed loads are retried after 2, 4, 8, 16, 32, then 64 s; a rewarded load that is waiting or
// out holds the interstitial's countdown; a show is only granted for a ready advertisement. While
// a full-screen advertisement plays, the emergency next button shows after a few seconds, so that
// an advertisement that never reports its end cannot block the game. Clicks, revenue, display
// failures and not-ready requests go to analytics.
//
// Decisions the kit left open, and faults mended:
// - A load that never answers would block its kind for the rest of the run (and a rewarded one
//   every interstitial too): a load out for `loadTimeout` seconds (30) counts as a failed load,
//   with the usual back-off. A failure the SDK reports after that is ignored (logged), so one
//   load is not counted twice.
// - The show routines clear their result flags before anything else: returning early while an
//   advertisement plays used to leave the previous request's "reward received" standing, and the
//   game granted a reward for an advertisement that never showed.
// - The emergency button still counts the skipped advertisement as shown (the interstitial's
//   pacing relies on that) and the skip is logged as a warning.
// - The hidden handlers also hide the emergency button at once, so it does not flash for a frame
//   between the end of the advertisement and the end of the show routine.
// - The SDK delivers its events from this component's engine Update (the vendor SDKs post them to
//   the engine's update loop); everything else runs from the system service's calls.

#include "engine/platform/sdk/AdSdk.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"

#include <array>
#include <limits>
#include <memory>
#include <string>

namespace Dovra::HyperCasual {

class AdKeys;
class Analytics;
class SystemService;

class AdService : public engine::Component {
 public:
  using AdFormat = engine::sdk::AdFormat;

  static constexpr float kReady = std::numeric_limits<float>::max();
  static constexpr float kIdle = -std::numeric_limits<float>::max();
  static constexpr float kStateLimit = 1e10f;
  // "Load on the next update."
  static constexpr float kReloadDelay = 0.001f;

  // ---- scene settings ----
  float emergencyNextButtonWaitTime = 5;
  float checkLoadStateInterval = 1;
  float loadTimeout = 30;
  engine::Ref<engine::ui::Button> emergencyNextButton;

  template <class V>
  void Reflect(V& v) {
    v("emergencyNextButtonWaitTime", emergencyNextButtonWaitTime);
    v("checkLoadStateInterval", checkLoadStateInterval);
    v("loadTimeout", loadTimeout);
    v("emergencyNextButton", emergencyNextButton);
  }

  // The SDK to use instead of the one installed for the run (tests); before CoStart.
  void SetSdk(std::shared_ptr<engine::sdk::IAdSdk> sdk) { sdk_ = std::move(sdk); }

  // Start-up: keeps the services, initialises the SDK (waiting until it is up) and registers the
  // handlers. `systemService` and `analytics` may be null (tests); they must outlive the service.
  engine::Routine CoStart(SystemService* systemService, Analytics* analytics, const AdKeys* adKeys);
  // Per frame, from the system service: load scheduling, readiness poll, banner hiding.
  void ManualUpdate();
  engine::Routine CoShowInterstitial(std::string placement);
  engine::Routine CoShowRewarded();
  // Asks for a rewarded load unless one is ready or out (a back-off wait is cut short).
  void LoadRewarded();
  void HideBanner() { bannerDisableRequested_ = true; }
  void ShowMediationDebugger();
  void ShowCreativeDebugger();
  // The hidden handlers' work without counting the advertisement as shown.
  void OnInterstitialEnd();
  void OnRewardedEnd();
  // Reopens the audio output (sound comes back after an advertisement took it).
  static void ResetAudioDevice();
  void OnClickEmergencyNextButton();

  // ---- properties ----
  bool Ready() const { return ready_; }
  bool Playing() const { return playing_; }
  bool LastAdShown() const { return lastAdShown_; }
  bool LastRewardedReceived() const { return lastRewardedReceived_; }
  bool IsInChina() const { return isInChina_; }
  bool RewardedReady() const { return IsReadyTimer(rewardedLoadTimer_); }
  bool InterstitialReady() const { return IsReadyTimer(interstitialLoadTimer_); }
  bool IsRewardedQueued() const { return IsQueuedTimer(rewardedLoadTimer_); }
  bool IsInterstitialQueued() const { return IsQueuedTimer(interstitialLoadTimer_); }
  bool IsRewardedLoading() const { return IsLoadingTimer(rewardedLoadTimer_); }
  bool IsInterstitialLoading() const { return IsLoadingTimer(interstitialLoadTimer_); }
  // The emergency button is on screen (the system service's overlay shows for it).
  bool AnyVisible() const;
  float InterstitialLoadTimer() const { return interstitialLoadTimer_; }
  float RewardedLoadTimer() const { return rewardedLoadTimer_; }
  // The system service's own LoadRewarded writes the timer directly.
  void SetRewardedLoadTimer(float value) { rewardedLoadTimer_ = value; }
  int InterstitialLoadFailCount() const { return failCount_[Slot(AdFormat::Interstitial)]; }
  int RewardedLoadFailCount() const { return failCount_[Slot(AdFormat::Rewarded)]; }

  static bool IsReadyTimer(float t) { return t > kStateLimit; }
  static bool IsQueuedTimer(float t) { return t > -kStateLimit && t < kStateLimit; }
  static bool IsLoadingTimer(float t) { return t > -kStateLimit && t <= 0; }
  // The wait before the next load after `failCount` failures in a row: 2^min(count, 6) s.
  static float BackOffSeconds(int failCount);
  // The configuration's country names China ("CN", "CHN", "CHINA", in any case).
  static bool CountryIsChina(const std::string& countryCode);

  // ---- engine callbacks ----
  void Update() override;
  void OnDestroy() override;

 private:
  static size_t Slot(AdFormat f) { return f == AdFormat::Rewarded ? 1 : 0; }
  float& Timer(AdFormat f) { return f == AdFormat::Rewarded ? rewardedLoadTimer_ : interstitialLoadTimer_; }
  const std::string& UnitId(AdFormat f) const { return unitIds_[static_cast<size_t>(f)]; }
  static const char* KindTitle(AdFormat f) { return f == AdFormat::Rewarded ? "Rewarded" : "Interstitial"; }
  engine::sdk::IAdSdk& Sdk();

  engine::Routine CoInitializeMaxSdk();
  void SetupMaxSdkCallbacks();
  engine::Routine CoShow(AdFormat format, std::string placement);
  engine::Routine CoWaitAd();
  void RequestLoad(AdFormat format);
  void PollReadiness(AdFormat format);
  void CountLoadFailure(AdFormat format);
  void OnLoadFailedEvent(AdFormat format);
  void OnHidden(AdFormat format, bool countAsShown);
  void OnDisplayFailed(AdFormat format);
  void OnRevenuePaid(AdFormat format, const engine::sdk::AdInfo& info);
  void OnFullScreenClicked(AdFormat format);
  void OnBannerClicked();
  void SetEmergencyButtonVisible(bool visible);
  void AddEvent(std::string_view name, std::string_view placement = {});

  std::shared_ptr<engine::sdk::IAdSdk> sdk_;
  SystemService* systemService_ = nullptr;
  Analytics* analytics_ = nullptr;
  // SDK key, then the interstitial, rewarded and banner ad unit ids (in AdFormat order).
  std::string sdkKey_;
  std::array<std::string, 3> unitIds_;
  bool started_ = false;
  bool ready_ = false;
  bool playing_ = false;
  bool lastAdShown_ = false;
  bool lastRewardedReceived_ = false;
  bool isInChina_ = false;
  AdFormat playingFormat_ = AdFormat::Interstitial;
  float playingSeconds_ = 0;
  std::array<int, 2> failCount_{0, 0};
  std::array<float, 2> loadingSeconds_{0, 0};
  float interstitialLoadTimer_ = 0;
  float rewardedLoadTimer_ = 0;
  float loadStateCheckTimer_ = 0;
  bool bannerDisableRequested_ = false;
  bool currentBannerClicked_ = false;
  bool currentFullScreenAdClicked_ = false;
  uint64_t emergencyListener_ = 0;
};

}  // namespace Dovra::HyperCasual
