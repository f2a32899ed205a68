/*
 * Schedules advertisement loads, runs full-screen shows as coroutines and turns SDK events into
 * state and analytics. CoStart copies the keys, waits for the SDK and installs handlers; from then
 * on ManualUpdate drives the load timers, while Update delivers the SDK's events. CoShow sets
 * playing_ and waits in CoWaitAd until a hidden event, a display failure or the emergency button
 * clears it. The end of an advertisement also resets that kind's load timer, which starts the next
 * cycle. Callers read the outcome from lastAdShown_ and lastRewardedReceived_ after the show
 * routine has finished.
 */
#include "services/AdService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/scene/GameObject.h"
#include "services/AdKeys.h"
#include "services/Analytics.h"
#include "services/SystemService.h"

using engine::Log;
using engine::sdk::AdError;
using engine::sdk::AdInfo;

namespace Dovra::HyperCasual {

// CountLoadFailure increments before calling, so the first failure passes 1 and waits 2 s; a count
// of 9 is capped to 6 and waits 64 s.
float AdService::BackOffSeconds(int failCount) { return std::pow(2.0f, static_cast<float>(std::min(failCount, 6))); }

bool AdService::CountryIsChina(const std::string& countryCode) {
  std::string upper = countryCode;
  // The unsigned char parameter matters: passing a negative char to toupper is undefined
  // behaviour.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // This is a substring test, so "zh-cn" matches too. All three names are needed, as neither "CHN"
  // nor "CHINA" contains "CN". An empty code gives false.
  for (const char* name : {"CN", "CHN", "CHINA"})
    if (upper.find(name) != std::string::npos) return true;
  return false;
}

engine::sdk::IAdSdk& AdService::Sdk() {
  // Resolved on first use, so an SDK given through SetSdk before then takes precedence over the
  // installed one.
  if (!sdk_) sdk_ = engine::sdk::Sdks::Ads();
  return *sdk_;
}

void AdService::AddEvent(std::string_view name, std::string_view placement) {
  if (!analytics_) return;
  if (placement.empty())
    analytics_->AddEvent(name);
  else
    analytics_->AddEvent(name, {Analytics::Param("placement", placement)});
}

// ---- start-up ----

engine::Routine AdService::CoStart(SystemService* systemService, Analytics* analytics, const AdKeys* adKeys) {
  systemService_ = systemService;
  analytics_ = analytics;
  // The texts are copied before the first co_await, so adKeys is not used once the routine waits
  // for the SDK. Without it the ids stay empty, and the SDK is not initialised.
  if (adKeys) {
    sdkKey_ = KeyText(adKeys->MaxSdkKey());
    unitIds_[static_cast<size_t>(AdFormat::Interstitial)] = KeyText(adKeys->MaxInterstitialAdUnitId());
    unitIds_[static_cast<size_t>(AdFormat::Rewarded)] = KeyText(adKeys->MaxRewardedAdUnitId());
    unitIds_[static_cast<size_t>(AdFormat::Banner)] = KeyText(adKeys->MaxBannerAdUnitId());
  }
  loadStateCheckTimer_ = checkLoadStateInterval;
  rewardedLoadTimer_ = kIdle;
  if (auto* button = emergencyNextButton.Get()) {
    // Dropping the earlier listener keeps a second CoStart from attaching the handler twice.
    button->onClick.RemoveListener(emergencyListener_);
    emergencyListener_ = button->onClick.AddListener([this] { OnClickEmergencyNextButton(); });
  }
  SetEmergencyButtonVisible(false);
  // Set before the wait, so Update already delivers SDK events during initialisation. ready_
  // follows afterwards and opens ManualUpdate; it is also set when a missing key skipped the SDK,
  // so it means that start-up has ended.
  started_ = true;
  co_await CoInitializeMaxSdk();
  ready_ = true;
}

engine::Routine AdService::CoInitializeMaxSdk() {
  if (sdkKey_.empty()) {
    Log::Error("No MaxSDK Key. Inialization Skipped.");
    co_return;
  }
  auto& sdk = Sdk();
  sdk.SetSdkKey(sdkKey_);
  sdk.Initialize();
  while (!sdk.IsInitialized()) co_await engine::NextFrame();
  // Handlers go in only once the SDK is up, and the country code is likewise read after
  // initialisation.
  SetupMaxSdkCallbacks();
  isInChina_ = CountryIsChina(sdk.CountryCode());
  if (systemService_) systemService_->CheckAdjustNewAttStatus();
}

void AdService::SetupMaxSdkCallbacks() {
  using engine::sdk::AdHandlers;
  auto& sdk = Sdk();
  if (const std::string& id = UnitId(AdFormat::Banner); !id.empty()) {
    AdHandlers banner;
    banner.revenuePaid = [this](const std::string&, const AdInfo& info) { OnRevenuePaid(AdFormat::Banner, info); };
    banner.clicked = [this](const std::string&, const AdInfo&) { OnBannerClicked(); };
    // Shown once, when it first loads; the handler then takes itself off the loaded event.
    banner.loaded = [this](const std::string& unit, const AdInfo&) {
      // The new set repeats the revenue and click handlers but has no loaded handler. Later banner
      // loads therefore do not call ShowBanner, which could bring back a banner hidden in the
      // meantime.
      AdHandlers rest;
      rest.revenuePaid = [this](const std::string&, const AdInfo& info) { OnRevenuePaid(AdFormat::Banner, info); };
      rest.clicked = [this](const std::string&, const AdInfo&) { OnBannerClicked(); };
      Sdk().SetHandlers(AdFormat::Banner, std::move(rest));
      Sdk().ShowBanner(unit);
    };
    // Installed before CreateBanner, so the first loaded event finds its handler.
    sdk.SetHandlers(AdFormat::Banner, std::move(banner));
    sdk.CreateBanner(id, engine::sdk::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(id, 0.75f, 0.75f, 0.75f, 0.75f);
  }
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    if (UnitId(format).empty()) continue;
    AdHandlers h;
    // format is captured by value because the handlers outlive this loop. They also hold this,
    // which is why OnDestroy has to remove them.
    h.displayFailed = [this, format](const std::string&, const AdError&, const AdInfo&) { OnDisplayFailed(format); };
    h.hidden = [this, format](const std::string&, const AdInfo&) { OnHidden(format, true); };
    h.revenuePaid = [this, format](const std::string&, const AdInfo& info) { OnRevenuePaid(format, info); };
    h.loadFailed = [this, format](const std::string&, const AdError&) { OnLoadFailedEvent(format); };
    h.clicked = [this, format](const std::string&, const AdInfo&) { OnFullScreenClicked(format); };
    if (format == AdFormat::Rewarded)
      h.rewardReceived = [this](const std::string&, const engine::sdk::AdReward&, const AdInfo&) {
        lastRewardedReceived_ = true;
      };
    sdk.SetHandlers(format, std::move(h));
  }
  // The interstitial loads at once; the rewarded one waits until the game asks for it.
  if (!UnitId(AdFormat::Interstitial).empty()) interstitialLoadTimer_ = kReloadDelay;
}

// ---- per frame ----

void AdService::Update() {
  if (started_) Sdk().DeliverCallbacks();
}

void AdService::ManualUpdate() {
  if (!ready_) return;
  // Unscaled time keeps loads and time-outs running while the game's time scale is zero.
  const float dt = engine::Time::UnscaledDeltaTime();
  // A load out for too long counts as failed, whichever kind has the turn.
  for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
    if (!IsLoadingTimer(Timer(format))) continue;
    // RequestLoad sets this back to zero for each load it sends. Counting the failure makes the
    // timer positive, so the same load does not time out again on the next frame.
    float& out = loadingSeconds_[Slot(format)];
    out += dt;
    if (out < loadTimeout) continue;
    Log::Warning("{} Load Timed Out: no answer in {} s", KindTitle(format), loadTimeout);
    CountLoadFailure(format);
  }
  // "Queued" covers a load that is out as well as one that is waiting, hence the separate test for
  // a positive timer inside. A ready or idle rewarded timer lets the interstitial count down.
  if (IsRewardedQueued()) {
    // A rewarded load waiting or out holds the interstitial's countdown.
    if (rewardedLoadTimer_ > 0) {
      rewardedLoadTimer_ -= dt;
      if (rewardedLoadTimer_ <= 0) RequestLoad(AdFormat::Rewarded);
    }
  } else if (interstitialLoadTimer_ > 0 && interstitialLoadTimer_ < kStateLimit) {
    interstitialLoadTimer_ -= dt;
    if (interstitialLoadTimer_ <= 0) RequestLoad(AdFormat::Interstitial);
  }
  // Successful loads are found by this poll, not by an event, so a loaded advertisement may go
  // unnoticed for up to checkLoadStateInterval seconds.
  loadStateCheckTimer_ -= dt;
  if (loadStateCheckTimer_ <= 0) {
    if (IsRewardedLoading()) PollReadiness(AdFormat::Rewarded);
    if (IsInterstitialLoading()) PollReadiness(AdFormat::Interstitial);
    loadStateCheckTimer_ = checkLoadStateInterval;
  }
  // The request stays pending until ManualUpdate runs with ready_ set, so HideBanner may be called
  // during start-up.
  if (bannerDisableRequested_ && !UnitId(AdFormat::Banner).empty()) {
    Sdk().HideBanner(UnitId(AdFormat::Banner));
    bannerDisableRequested_ = false;
  }
}

void AdService::RequestLoad(AdFormat format) {
  if (UnitId(format).empty()) {
    // A kind without an ad unit id never loads.
    Timer(format) = format == AdFormat::Rewarded ? kIdle : 0;
    return;
  }
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    // Clearing the count first makes an offline attempt always wait 2 s. After five failures the
    // next wait would otherwise be 64 s, long after the connection might have returned.
    failCount_[Slot(format)] = 0;
    CountLoadFailure(format);
    return;
  }
  Sdk().Load(format, UnitId(format));
  Timer(format) = 0;
  loadingSeconds_[Slot(format)] = 0;
  if (format == AdFormat::Rewarded) Log::Info("LoadRewarded");
}

void AdService::PollReadiness(AdFormat format) {
  if (UnitId(format).empty() || !Sdk().IsReady(format, UnitId(format))) return;
  // A success ends the run of failures, so the next failure starts again at 2 s.
  failCount_[Slot(format)] = 0;
  Timer(format) = kReady;
}

void AdService::CountLoadFailure(AdFormat format) {
  int& count = failCount_[Slot(format)];
  ++count;
  // A positive value moves the kind from loading to waiting, and ManualUpdate requests the next
  // load when it runs out.
  Timer(format) = BackOffSeconds(count);
  Log::Info("{} Load Failed: {} t={}", KindTitle(format), count, Timer(format));
}

void AdService::OnLoadFailedEvent(AdFormat format) {
  if (!IsLoadingTimer(Timer(format))) {
    Log::Info("{} Load Failed reported with no load out (after a time-out); ignored", KindTitle(format));
    return;
  }
  CountLoadFailure(format);
}

void AdService::LoadRewarded() {
  if (IsReadyTimer(rewardedLoadTimer_) || IsLoadingTimer(rewardedLoadTimer_)) return;
  // This also replaces a back-off wait: 32 s left becomes a load on the next update. The failure
  // count stays, so another failure continues the back-off where it was.
  rewardedLoadTimer_ = kReloadDelay;
}

// ---- showing ----

engine::Routine AdService::CoShowInterstitial(std::string placement) {
  // The placement is moved into CoShow's own parameter, so it stays valid while that coroutine is
  // suspended.
  return CoShow(AdFormat::Interstitial, std::move(placement));
}

engine::Routine AdService::CoShowRewarded() { return CoShow(AdFormat::Rewarded, {}); }

engine::Routine AdService::CoShow(AdFormat format, std::string placement) {
  // The results of an earlier request must not be read as this one's, early return or not.
  lastAdShown_ = false;
  // An interstitial leaves the last reward result alone.
  if (format == AdFormat::Rewarded) lastRewardedReceived_ = false;
  if (playing_) co_return;
  if (UnitId(format).empty()) {
    SetEmergencyButtonVisible(false);
    co_return;
  }
  // A rewarded request that is not ready ends quietly with both flags false; an interstitial one
  // also sends an event.
  if (IsReadyTimer(Timer(format))) {
    // Set before Show, so an end reported during the call is not overwritten and CoWaitAd returns
    // at once.
    playing_ = true;
    playingFormat_ = format;
    currentFullScreenAdClicked_ = false;
    Sdk().Show(format, UnitId(format), placement);
    co_await CoWaitAd();
  } else if (format == AdFormat::Interstitial) {
    AddEvent("dv_interstitial_not_ready");
  }
  SetEmergencyButtonVisible(false);
}

engine::Routine AdService::CoWaitAd() {
  playingSeconds_ = 0;
  // Each pass waits one frame, in which Update can deliver the event that clears playing_.
  while (playing_) {
    playingSeconds_ += engine::Time::UnscaledDeltaTime();
    if (playingSeconds_ >= emergencyNextButtonWaitTime) SetEmergencyButtonVisible(true);
    co_await engine::NextFrame();
  }
  // Reached however the advertisement ended, including through the emergency button.
  ResetAudioDevice();
}

void AdService::OnClickEmergencyNextButton() {
  if (playing_)
    Log::Warning(
        "AdService: the emergency next button skipped the {} advertisement, which had not reported its end "
        "after {:.1f} s; it counts as shown",
        engine::sdk::AdFormatName(playingFormat_), playingSeconds_);
  // Ends the loop in CoWaitAd so the show routine can finish. lastRewardedReceived_ is left as it
  // is, so skipping does not grant a reward.
  playing_ = false;
  lastAdShown_ = true;
  SetEmergencyButtonVisible(false);
}

void AdService::ResetAudioDevice() { engine::Audio::ResetOutput(); }

void AdService::SetEmergencyButtonVisible(bool visible) {
  if (auto* button = emergencyNextButton.Get())
    if (button->gameObject()->ActiveSelf() != visible) button->gameObject()->SetActive(visible);
}

bool AdService::AnyVisible() const {
  const auto* button = emergencyNextButton.Get();
  return button && button->gameObject()->ActiveSelf();
}

// ---- advertisement events ----

void AdService::OnHidden(AdFormat format, bool countAsShown) {
  playing_ = false;
  if (countAsShown) lastAdShown_ = true;
  SetEmergencyButtonVisible(false);
  // A rewarded advertisement that paid out goes idle until the game asks again; one closed early
  // is reloaded at once. The reward event has to arrive before this one for the flag to count.
  if (format == AdFormat::Rewarded)
    rewardedLoadTimer_ = lastRewardedReceived_ ? kIdle : kReloadDelay;
  else
    interstitialLoadTimer_ = kReloadDelay;
}

void AdService::OnInterstitialEnd() { OnHidden(AdFormat::Interstitial, false); }
void AdService::OnRewardedEnd() { OnHidden(AdFormat::Rewarded, false); }

void AdService::OnDisplayFailed(AdFormat format) {
  if (analytics_)
    analytics_->AddErrorEvent(format == AdFormat::Rewarded ? "AddService.RewardedDisplayFailed"
                                                           : "AddService.InterstitialDisplayFailed");
  // lastAdShown_ stays false, as CoShow left it. The emergency button is hidden by CoShow once
  // CoWaitAd returns.
  playing_ = false;
  if (format == AdFormat::Rewarded)
    rewardedLoadTimer_ = lastRewardedReceived_ ? kIdle : kReloadDelay;
  else
    interstitialLoadTimer_ = kReloadDelay;
}

void AdService::OnRevenuePaid(AdFormat format, const AdInfo& info) {
  // A revenue event opens a new count for banner clicks. This comes before the early return, so an
  // event with zero revenue reopens it too.
  if (format == AdFormat::Banner) currentBannerClicked_ = false;
  if (info.revenue <= 0 || !analytics_) return;
  analytics_->AddRevenueEvent(engine::sdk::AdFormatName(format), info.revenue, info.networkName, info.adUnitId,
                              info.placement);
}

void AdService::OnFullScreenClicked(AdFormat format) {
  // CoShow clears the flag before each show, so repeated taps on one advertisement send a single
  // event.
  if (currentFullScreenAdClicked_) return;
  currentFullScreenAdClicked_ = true;
  AddEvent("dv_ad_click", engine::sdk::AdFormatName(format));
}

void AdService::OnBannerClicked() {
  // Further clicks are dropped until the next banner revenue event clears the flag.
  if (currentBannerClicked_) return;
  currentBannerClicked_ = true;
  AddEvent("dv_ad_click", "banner");
}

void AdService::ShowMediationDebugger() { Sdk().ShowMediationDebugger(); }
void AdService::ShowCreativeDebugger() { Sdk().ShowCreativeDebugger(); }

void AdService::OnDestroy() {
  // The SDK outlives this component: it must not call back into it.
  if (!started_ || !sdk_) return;
  // Uses sdk_ directly, since Sdk() would fetch an SDK that was never used. Empty handler sets
  // drop the lambdas that hold this.
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) sdk_->SetHandlers(format, {});
}

}  // namespace Dovra::HyperCasual
