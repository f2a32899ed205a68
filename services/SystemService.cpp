/*
 * Runs a game's app-wide services from one scene component: save data, test groups, analytics,
 * advertisements, store review, vibration, the debug overlay and the moments at which render
 * quality may change. ManualStart() has to come first: it loads the record, hooks up the callbacks
 * and starts CoStart(), which brings up advertisements and then Firebase. From then on Update()
 * advances the clocks that the level calls, the quality decisions and the interstitial gate read.
 * Changes to the record stay in memory until Save() writes them, and logged exceptions return
 * through the log subscription as analytics events.
 */
#include "services/SystemService.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "services/AbTestAssigner.h"
#include "services/CpiTestKit.h"
#include "services/DebugMenuBase.h"
#include "services/FirebaseWrapper.h"
#include "services/FpsView.h"
#include "services/StoreReview.h"
#include "services/Vibrator.h"
#include "sound/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <limits>

using engine::Log;

namespace Dovra::HyperCasual {
namespace {

// "12/23/2026 00:51:02": the general date-and-time form of the invariant culture, in UTC.
std::string UtcNowText() {
  std::time_t t = std::chrono::system_clock::to_time_t(engine::Time::UtcNow());
  std::tm tm{};
  gmtime_r(&t, &tm);
  // tm_mon counts from 0 and tm_year from 1900, so December 2026 arrives as 11 and 126 and is
  // printed as 12 and 2026.
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

// The component at the root of a copy of the template at `path` under `parent`, or null, logged
// (and the copy, if any, destroyed).
template <class T>
T* InstantiateUnder(engine::Transform* parent, engine::Scene& scene, const std::string& path, const char* type) {
  // An empty path, a template that does not load and a null parent all leave `go` null, so each
  // ends in the one error below and callers need only a null check.
  auto t = path.empty() ? nullptr : engine::Assets::TryLoad<engine::Template>(path);
  engine::GameObject* go = t && parent ? t->Instantiate(scene, parent) : nullptr;
  T* component = go ? go->GetComponent<T>() : nullptr;
  if (!component) {
    Log::Error("SystemService: \"{}\" cannot be made (no template, no canvas, or no {} on it)", path, type);
    if (go) engine::Destroy(go);
  }
  return component;
}

// Works on the text of the path alone: "/apps/x/../game/data" is first normalized to
// "/apps/game/data" and gives "/apps/game". An empty path gives an empty string, which
// GetInstallTimestamp() skips.
std::string ParentOf(const std::string& path) {
  if (path.empty()) return {};
  return std::filesystem::path(path).lexically_normal().parent_path().string();
}

}  // namespace

void SystemService::ManualStart(CpiTestKit* cpiTestKit, const AbTestEntries& abTestEntries,
                                const std::function<void()>& onTestGroupAssign) {
  // Kept so that ResetSaveData() can assign groups again later without the caller passing the
  // entries a second time.
  lastSetAbTestEntries = abTestEntries;
  hasAbTestEntries = true;

  if (cpiTestKit) cpiTestKit->ReleaseInnerServices(analytics, adjust);
  if (!analytics) {
    // A scene without the CPI kit still queues its events; they go nowhere but the analytics SDK.
    Log::Warning("SystemService.ManualStart: no CPI kit; analytics without attribution");
    // Update() and CoStart() use `analytics` without a null check, so it has to be set before
    // `started` is and before the routine begins.
    analytics = std::make_shared<Analytics>(nullptr);
  }

  const engine::ScreenInfo screen = engine::Application::Screen();
  // Adding 0.5 before the cast rounds to the nearest whole rate: 59.94 Hz becomes 60, where a
  // plain cast would give 59.
  int frameRate = static_cast<int>(screen.RefreshRateHz() + 0.5);
  engine::Application::SetTargetFrameRate(frameRate);
  Log::Info("SystemService.ManualStart: refreshRate=" + std::to_string(engine::Application::TargetFrameRate()));
  physicalWidth = screen.width;
  physicalHeight = screen.height;
  physicalDpi = screen.dpi;
  if (auto* command = hiddenCommand.Get()) command->SetOnMatch([this] { ShowDebugMenu(); });

  std::string text = engine::Settings::Current().GetString(saveDataSettingsKey, "");
  Log::Info("SaveData: " + text);
  bool haveRecord = false;
  if (!text.empty()) {
    // One bad value must not cost the install its groups, settings and the game's data: what can
    // be read is kept, and the text itself is kept beside.
    SaveData loaded;
    std::vector<std::string> problems;
    haveRecord = engine::json::FromJsonSalvaging(text, loaded, problems);
    if (haveRecord) {
      loaded.Verify(resolutionSettings.defaultUrpDpi);
      saveData = std::move(loaded);
    }
    // Checked apart from haveRecord, since a usable record can still come with problems. In that
    // case the salvaged data is already in use and the copy preserves whatever was dropped from
    // it.
    if (!problems.empty()) {
      std::string kept = KeepUnreadableCopy("SaveData", text);
      Log::Exception("SystemService: the stored SaveData cannot be read whole (" + engine::json::JoinProblems(problems) + "); " +
                     (haveRecord ? "kept what could be read" : "a new one is made") + "; the text is kept under " + kept);
    }
  }
  // Reached when nothing was stored and also when the stored text yielded no record at all.
  if (!haveRecord) {
    saveData = SaveData(resolutionSettings.defaultUrpDpi, false);
    saveData.firstOpenTime = UtcNowText();
    AddEvent("dv_first_open", {Analytics::Param("install_time", GetInstallTimestamp())});
  }
  ApplyStoredQuality();

  // The flag is part of the record, so an install keeps its groups across runs.
  // InitializeAbTests() saves before it returns, so the callback runs with the groups already
  // stored.
  if (!saveData.testGroupAssigned) {
    InitializeAbTests(abTestEntries);
    if (onTestGroupAssign) onTestGroupAssign();
  }

  // The callback captures `this`, so the subscription must not outlive the component; the id is
  // kept for OnDestroy() to end it.
  logSubscription = Log::Subscribe(
      [this](const std::string& message, const std::string& trace, engine::LogType type) {
        OnLogReceived(message, trace, type);
      });
  lowMemorySubscription = engine::Application::OnLowMemory([] { engine::Assets::UnloadUnusedAssets(); });

  // Read at the click, not now: the game controller sets them after this start.
  if (auto* b = prevLevelButton.Get()) b->onClick.AddListener([this] {
    if (OnPrevLevelButton) OnPrevLevelButton();
  });
  if (auto* b = nextLevelButton.Get()) b->onClick.AddListener([this] {
    if (OnNextLevelButton) OnNextLevelButton();
  });
  // UpdateOverlay() counts an active button root as visible, so leaving it active would keep the
  // whole canvas enabled during normal play.
  SetEnableLevelMoveDebug(false);

  if (auto* toggle = vibrationToggleButton.Get()) toggle->ManualStart(HasVibrator(), saveData.vibrationEnabled);
  if (auto* sm = soundManager.Get()) sm->ManualStart();
  // Opens Update(), which returns at once until this is set. It therefore follows the setup that
  // Update() relies on, such as the analytics object and the loaded record.
  started = true;
  StartRoutine(CoStart(false));
}

engine::Routine SystemService::CoStart(bool /*firstOpen*/) {
  // Queued events wait for the advertisement SDK: its configuration says whether the analytics
  // SDK may run at all (not in China).
  adKeys = AdKeys::Instantiate();
  if (adService)
    co_await adService->CoStart(this, analytics.get(), adKeys.get());
  else
    Log::Warning("SystemService: no advertisement service in the scene; no advertisements");
  if (auto* a = adjust.Get()) a->OnMaxSdkInitialized();
  // Asked only after the advertisement service's start has been awaited. Without such a service
  // the expression is false and the wrapper is not a dummy.
  analytics->SetFirebase(std::make_shared<FirebaseWrapper>(/*isDummy=*/adService && adService->IsInChina()));

  Analytics::UserProperty properties;
  // Properties are named by position, the first value being "test_group_0", so the order of the
  // stored values decides which property each one is reported under.
  for (size_t i = 0; i < saveData.testGroupValues.size(); ++i)
    properties.Pairs.emplace_back("test_group_" + std::to_string(i), saveData.testGroupValues[i]);
  analytics->SetUserProperty(std::move(properties));

  if (auto build = engine::Assets::TryLoad<engine::TextAsset>("Dovra/buildVersion")) {
    std::string t = build->Text();
    // from_chars does not skip leading whitespace, and the check below wants the whole text
    // consumed. "120" followed by a newline thus gives 120, while "1.2" stops at the dot and gives
    // 0.
    t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c); }), t.end());
    int value = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    buildVersion = (r.ec == std::errc() && r.ptr == t.data() + t.size()) ? value : 0;
  }
  co_return;
}

// The flag is set before Save() so that the groups and the fact that they were assigned are stored
// together. Otherwise the next start would assign them anew.
void SystemService::InitializeAbTests(const AbTestEntries& entries) {
  AbTestAssigner::Assign(entries, saveData.testGroupValues);
  saveData.testGroupAssigned = true;
  Save();
}

void SystemService::Update() {
  if (!started) return;
  // The cap keeps one long stall from counting as play: with a maximum of 0.3 s, a 5 s hitch adds
  // 0.3 s to the clocks below.
  float dt = std::min(engine::Time::UnscaledDeltaTime(), engine::Time::MaximumDeltaTime());
  if (auto* sm = soundManager.Get()) sm->ManualUpdate(dt);
  // The play, level and interstitial clocks stand still together while an advertisement plays, so
  // that time counts neither towards the next interstitial nor into the average frame time.
  if (!AdPlaying()) {
    saveData.totalPlayTime += dt;
    // Once a level has run long enough a slow device may step down at once, without waiting for
    // the level to end.
    const float threshold = resolutionSettings.resolutionUpdateTimeThreshold;
    // True only in the frame that crosses the threshold. With a threshold of 8, a levelTime of
    // 7.99 and a dt of 0.02, 8 lies between 7.99 and 8.01; the next frame starts at 8.01 and fails
    // the first test. The test must come before levelTime is advanced.
    if (levelTime < threshold && threshold <= levelTime + dt) {
      // The current frame is not counted yet, so there is nothing to average when the level's very
      // first frame already spans the threshold.
      if (levelFrames > 0)
        TryChangeResolution(AverageFrameTimeMs(), /*downOnly=*/true);
      else
        Log::Warning("SystemService: the level reached {} s without a counted frame; no resolution decision", threshold);
    }
    levelTime += dt;
    levelFrames += 1;
    interstitialTimer += dt;
  }
  if (auto* ads = adService.Get()) ads->ManualUpdate();
  analytics->ManualUpdate();
  UpdateOverlay(dt);
  // The click is polled and then cleared, so one press leads to one save instead of one in every
  // following frame.
  if (auto* toggle = vibrationToggleButton.Get(); toggle && toggle->Clicked()) {
    SetEnableVibration(toggle->IsOn());
    toggle->ResetClicked();
  }

  // The attribution can turn up at any later frame, so it is polled here. The flag belongs to the
  // component and not to the saved record, which limits the event to once per run and not once per
  // install.
  if (!attributionSent && adjust && adjust->Attribution()) {
    attributionSent = true;
    const AttributionInfo& a = *adjust->Attribution();
    AddEvent("dv_attribution", {Analytics::Param("attr_ad_id", a.AdId), Analytics::Param("attr_network", a.Network),
                                Analytics::Param("attr_ad_group", a.AdGroup),
                                Analytics::Param("attr_campaign", a.Campaign),
                                Analytics::Param("attr_creative", a.Creative),
                                Analytics::Param("attr_click_label", a.ClickLabel),
                                Analytics::Param("attr_tracker_name", a.TrackerName),
                                Analytics::Param("attr_tracker_token", a.TrackerToken),
                                Analytics::Param("attr_cost_type", a.CostType),
                                Analytics::Param("attr_cost_amount", a.CostAmount.value_or(0.0)),
                                Analytics::Param("attr_cost_currency", a.CostCurrency),
                                Analytics::Param("attr_fb_install_referrer", a.FbInstallReferrer)});
    Log::Info(a.ToString());
  }
}

// Keeps the canvas enabled only while something on it shows. The no-connection window is updated
// before it is asked, so its answer belongs to this frame. The debug menu and the FPS view only
// show themselves; the canvas follows at the next Update().
void SystemService::UpdateOverlay(float dt) {
  bool visible = adService && adService->AnyVisible();
  if (auto* window = noConnectionWindow.Get()) {
    window->ManualUpdate(dt);
    visible = visible || window->Visible();
  }
  if (auto* menu = debugMenu.Get()) visible = visible || menu->Visible();
  if (auto* root = levelButtonsRoot.Get()) visible = visible || root->ActiveSelf();
  if (auto* view = fpsView.Get()) visible = visible || view->Visible();
  // Touches the canvas only when the wanted state differs from the present one, not every frame.
  if (auto* c = canvas.Get(); c && c->enabled() != visible) c->SetEnabled(visible);
}

void SystemService::OnDestroy() {
  if (logSubscription) Log::Unsubscribe(logSubscription);
  if (lowMemorySubscription) engine::Application::Unsubscribe(lowMemorySubscription);
  // 0 stands for no subscription, so a second call would find nothing to end.
  logSubscription = lowMemorySubscription = 0;
}

std::string SystemService::LevelTimingText() const {
  return fmt::format("{:.3f} avgFrameTime={:.2f}", levelTime, AverageFrameTimeMs());
}

void SystemService::AddEvent(std::string_view name, std::vector<Analytics::Param> params) {
  // While `analytics` is null the event is dropped, not queued.
  if (analytics) analytics->AddEvent(name, std::move(params));
}

void SystemService::OnLevelStart(bool isLongLevelSequence, bool opaque, bool sendEvent) {
  // Judges the time since the previous level start, so it has to run before the two counters are
  // zeroed. With a threshold of 8, a 5 s level gives no decision. A 40 s level has already been
  // offered a step down at 8 s and is now weighed again with a step up allowed.
  if (levelTime >= resolutionSettings.resolutionUpdateTimeThreshold) {
    TryChangeResolution(AverageFrameTimeMs(), /*downOnly=*/false);
    Log::Info("LevelStart: t=" + LevelTimingText());
  }
  // OnLevelEnd() and OnLevelFail() leave both counters running, so the time between a level's end
  // and the next start is part of the average as well.
  levelTime = 0;
  levelFrames = 0;
  if (sendEvent && analytics) {
    std::vector<Analytics::Param> params{Analytics::Param("total_play_time", saveData.totalPlayTime)};
    if (isLongLevelSequence)
      analytics->AddEvent("dv_long_level_start", std::move(params));
    else
      analytics->AddEvent(Analytics::EventType::LevelStart, std::move(params));
  }
  // Update() adds play time in memory alone; this call writes it out at every level start, whether
  // or not an event is sent.
  Save();
  opaqueTextureEnabled = opaque;
  ApplyOpaqueTextureSetting();
}

// Shared by the four result calls. The timing is logged even when no event is wanted, and
// `customName` is used only when `typedLevelEnd` is false.
void SystemService::SendLevelResult(const char* logPrefix, const char* customName, bool typedLevelEnd, bool sendEvent) {
  Log::Info(std::string(logPrefix) + LevelTimingText());
  if (!sendEvent || !analytics) return;
  // In seconds, unlike the milliseconds in the log line: 30 s over 1800 frames is sent as about
  // 0.0167 and logged as 16.67. A level without a counted frame sends 0.
  double perFrame = levelFrames > 0 ? static_cast<double>(levelTime) / levelFrames : 0.0;
  std::vector<Analytics::Param> params{Analytics::Param("level_time", static_cast<double>(levelTime)),
                                       Analytics::Param("avg_frame_time", perFrame),
                                       Analytics::Param("total_play_time", saveData.totalPlayTime)};
  if (typedLevelEnd)
    analytics->AddEvent(Analytics::EventType::LevelEnd, std::move(params));
  else
    analytics->AddEvent(customName, std::move(params));
}

void SystemService::OnLevelEnd(bool isLong, bool sendEvent) {
  // A normal level goes out as the typed LevelEnd event and ignores the name given here; a long
  // one uses the name.
  SendLevelResult("LevelEnd: t=", "dv_long_level_end", !isLong, sendEvent);
}
void SystemService::OnLevelFail(bool isLong, bool sendEvent) {
  // Failures have no typed event here, so both kinds of level are told apart by name.
  SendLevelResult("LevelFail: t=", isLong ? "dv_long_level_fail" : "dv_level_fail", false, sendEvent);
}
void SystemService::OnPastLevelEnd(bool sendEvent) { SendLevelResult("LevelEnd: t=", "dv_past_level_end", false, sendEvent); }
void SystemService::OnPastLevelFail(bool sendEvent) {
  SendLevelResult("LevelFail: t=", "dv_past_level_fail", false, sendEvent);
}

void SystemService::OnGetCoin(bool longLevelSequence, int32_t levelIndex, int32_t coinId, int32_t totalCoins) {
  AddEvent("dv_get_coin", {Analytics::Param("level_type", longLevelSequence ? 1 : 0),
                           Analytics::Param("level_index", levelIndex), Analytics::Param("coin_id", coinId),
                           Analytics::Param("total_coins", totalCoins)});
}

void SystemService::OnPurchase(const Analytics::PurchaseItem& item) {
  if (analytics) analytics->AddPurchaseEvent(item);
}

// After a level: first the one-time store review once enough play time has passed (no
// interstitial on that call), otherwise an interstitial when `interval` seconds of play have passed
// since the last one. A no-connection window, when there is one, holds both back while offline.
engine::Routine SystemService::CoTryShowInterstitial(float interval, std::string placement) {
  // The routine returns no value, so callers read the result from this member. Clearing it first
  // keeps an earlier success from being taken for this call's.
  lastInterstitialShown = false;
  if (auto* window = noConnectionWindow.Get()) co_await window->CoTryShow();
  if (!saveData.reviewRequested && saveData.totalPlayTime >= reviewRequestTimeInSeconds) {
    Log::Info("StoreReview: " + fmt::format("{}", saveData.totalPlayTime) + " >= " +
              std::to_string(reviewRequestTimeInSeconds));
    co_await CoRequestStoreReview();
    // Set once the flow has ended, whatever the outcome. If the application is closed while the
    // prompt is still open, nothing has been stored and a later run asks again.
    saveData.reviewRequested = true;
    Save();
    co_return;
  }
  if (interstitialTimer >= interval) {
    if (auto* sm = soundManager.Get()) sm->StopAll(false);
    if (auto* ads = adService.Get()) {
      co_await ads->CoShowInterstitial(std::move(placement));
      // The timer restarts only after an advertisement was really shown. With an interval of 60
      // and the timer at 75, a failed attempt leaves 75 standing, so the next call tries again
      // without a new wait.
      if (ads->LastAdShown()) {
        interstitialTimer = 0;
        lastInterstitialShown = true;
      }
    }
  }
}

// The review flow, then "dv_store_review" whatever its outcome: the request counts as made, and
// the log line beside the event says how it went, so a failing store shows in the logs.
engine::Routine SystemService::CoRequestStoreReview() {
  // The callback writes here by reference. That holds because this routine stays suspended, with
  // its locals alive, until the review routine has finished.
  auto outcome = engine::sdk::ReviewErrorCode::NoError;
  // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
  StoreReview::OnComplete keep = [&outcome](engine::sdk::ReviewErrorCode e) { outcome = e; };
  co_await StoreReview::CoRequestReview(keep);
  AddEvent("dv_store_review");
  const std::string text =
      "StoreReview: dv_store_review sent; the review flow ended with " + std::string(engine::sdk::ReviewErrorName(outcome));
  if (outcome == engine::sdk::ReviewErrorCode::NoError)
    Log::Info(text);
  else
    Log::Warning(text);
}

engine::Routine SystemService::CoShowRewarded() {
  if (auto* ads = adService.Get()) co_await ads->CoShowRewarded();
}

void SystemService::LoadRewarded() {
  // Leaves a ready advertisement and a load that is out alone; an idle timer or a back-off wait
  // becomes a load on the service's next update.
  if (auto* ads = adService.Get()) ads->LoadRewarded();
}

void SystemService::HideBanner() {
  if (auto* ads = adService.Get()) ads->HideBanner();
}
void SystemService::ShowMediationDebugger() {
  if (auto* ads = adService.Get()) ads->ShowMediationDebugger();
}
void SystemService::ShowCreativeDebugger() {
  if (auto* ads = adService.Get()) ads->ShowCreativeDebugger();
}

// Bypasses the play-time condition and leaves reviewRequested untouched, so a debug request does
// not use up the player's one-time prompt. It sends no "dv_store_review" either.
void SystemService::RequestInAppReviewForDebug() { StoreReview::RequestReview(*this, nullptr); }

void SystemService::InitNoConnectionWindow(float torrelanceSeconds) {
  // The first call's tolerance stays in force, as later calls return here. Until a window exists,
  // CoTryShowInterstitial() has none to wait for.
  if (noConnectionWindow) return;
  noConnectionWindow = Dovra::NoConnectionWindow::Instantiate(canvasTransform.Get());
  if (auto* window = noConnectionWindow.Get()) window->ManualStart(torrelanceSeconds);
}

void SystemService::Save(engine::Settings::FlushMode mode) {
  // After a reset the stored record must stay as ResetSaveData() left it, so whatever the rest of
  // the run changes in memory is not written over it.
  if (onceSaveDataReseted) {
    Log::Error("SaveData has been reseted. REBOOT APPLICATION. Save() is ignored.");
    return;
  }
  auto& settings = engine::Settings::Current();
  settings.SetString(saveDataSettingsKey, engine::json::ToJson(saveData));
  settings.Flush(mode);
}

// Stores the text under a key built from the purpose and the UTC second, ending for example in
// ".unreadable.SaveData.20261223T005102Z", and returns that key for the log.
std::string SystemService::KeepUnreadableCopy(std::string_view what, const std::string& text) {
  auto& settings = engine::Settings::Current();
  std::time_t t = std::chrono::system_clock::to_time_t(engine::Time::UtcNow());
  std::tm tm{};
  gmtime_r(&t, &tm);
  const std::string base = fmt::format("{}.unreadable.{}.{:04}{:02}{:02}T{:02}{:02}{:02}Z", saveDataSettingsKey, what,
                                       tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string key = base;
  // Two different texts within the same second must not overwrite each other: the second gets
  // "-2", the third "-3". The loop ends at the first free key or at one that holds this same text.
  for (int n = 2; settings.HasKey(key); ++n) {
    if (settings.GetString(key) == text) return key;  // this very text is kept already
    key = base + "-" + std::to_string(n);
  }
  settings.SetString(key, text);
  // Flushed at once, because the next Save() replaces the original under the main key and this
  // copy is then what remains of it.
  settings.Flush();
  return key;
}

void SystemService::ResetSaveData() {
  if (!hasAbTestEntries) {
    Log::Error("No AB TestEntries Set. ResetSaveData() is ignored.");
    return;
  }
  // Lifts the block from an earlier reset in the same run, since InitializeAbTests() stores the
  // new record through Save(). The block goes back on only after that write; set any sooner, it
  // would make Save() ignore the fresh record.
  onceSaveDataReseted = false;
  saveData = SaveData(resolutionSettings.defaultUrpDpi, false);
  InitializeAbTests(lastSetAbTestEntries);
  Log::Warning("SaveData has been reseted. REBOOT APPLICATION.");
  onceSaveDataReseted = true;
}

void SystemService::ShowDebugMenu() {
  // The menu is made on first use and kept. A failed attempt leaves `debugMenu` empty, so the next
  // call tries again, and ManualStart() runs once for each menu made.
  if (!debugMenu) {
    auto* menu = InstantiateUnder<Dovra::DebugMenuBase>(canvasTransform.Get(), *gameObject()->scene(), debugMenuTemplate,
                                                        "DebugMenuBase");
    if (!menu) return;
    debugMenu = menu;
    menu->ManualStart(this);
  }
  debugMenu->Show();
}

void SystemService::SetEnableFpsView(bool enabled) {
  // Turning the view off only hides it, so a later call shows the same copy again. If none was
  // ever made, nothing is created just to be hidden.
  if (!enabled) {
    if (auto* view = fpsView.Get()) view->Hide();
    return;
  }
  if (!fpsView) {
    auto* view =
        InstantiateUnder<Dovra::FpsView>(canvasTransform.Get(), *gameObject()->scene(), kFpsViewTemplatePath, "FpsView");
    if (!view) return;
    // Behind the debug menu, which is drawn after it.
    view->transform()->SetSiblingIndex(0);
    fpsView = view;
  }
  fpsView->Show(this);
}

void SystemService::SetEnableLevelMoveDebug(bool enabled) {
  if (auto* root = levelButtonsRoot.Get()) root->SetActive(enabled);
}

Dovra::DebugMenuBase* SystemService::DebugMenu() const { return debugMenu.Get(); }
Dovra::FpsView* SystemService::GetFpsView() const { return fpsView.Get(); }

void SystemService::CheckAdjustNewAttStatus() {
  if (auto* a = adjust.Get()) a->CheckNewAttStatus();
}

bool SystemService::HasVibrator() const { return Dovra::HyperCasual::Vibrator::Instance().Enabled(); }

void SystemService::SetEnableVibration(bool enabled) {
  saveData.vibrationEnabled = enabled;
  Save();
}

void SystemService::VibrateWeak() {
  if (saveData.vibrationEnabled) Dovra::HyperCasual::Vibrator::Instance().VibrateWeak();
}

void SystemService::VibrateStrong() {
  if (saveData.vibrationEnabled) Dovra::HyperCasual::Vibrator::Instance().VibrateStrong();
}

void SystemService::OnLogReceived(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
  // OnException() itself writes to the log, and this handler hears that entry too. It uses
  // Log::Error, which this test filters out; an Exception entry there would call back into itself
  // without end.
  if (type == engine::LogType::Exception) OnException(logString, stackTrace);
}

void SystemService::OnException(const std::string& logString, const std::string& stackTrace) {
  constexpr size_t kMaxPieces = 8;
  std::vector<std::string> pieces;
  size_t pos = 0;
  while (pos < stackTrace.size()) {
    if (pieces.size() == kMaxPieces - 1) {
      // The last piece keeps the rest of the text (without leading newlines).
      size_t start = stackTrace.find_first_not_of('\n', pos);
      if (start != std::string::npos) pieces.push_back(stackTrace.substr(start));
      break;
    }
    size_t nl = stackTrace.find('\n', pos);
    std::string piece = stackTrace.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // Blank lines are dropped and use up no number, so "a", an empty line and "b" give trace1 and
    // trace2.
    if (!piece.empty()) pieces.push_back(piece);
    // Needed before the step below: npos + 1 wraps to 0 and would read the trace again from its
    // start.
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  std::vector<Analytics::Param> params{Analytics::Param("message", logString)};
  std::string text = fmt::format("Send Error to Firebase: {}\n", logString);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string name = "trace" + std::to_string(i + 1);
    params.emplace_back(name, pieces[i]);
    text += fmt::format("\t{}: {}\n", name, pieces[i]);
  }
  Log::Error(text);
  AddEvent("dv_exception", std::move(params));
}

// Gives the creation time in microseconds since the epoch, in whole seconds: 1700000000 s becomes
// 1700000000000000. 0 means that the time could not be had.
int64_t SystemService::GetDirectoryCreateTimestamp(const std::string& path) {
  Log::Info("GetDirectoryCreateTimestamp : " + path);
  auto created = engine::FileSystem::DirectoryCreationTime(path);
  if (!created) return 0;
  int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(created->time_since_epoch()).count();
  int64_t result = seconds * 1000000;
  std::time_t t = std::chrono::system_clock::to_time_t(*created);
  std::tm tm{};
  gmtime_r(&t, &tm);
  Log::Info(fmt::format("\t{:04}-{:02}-{:02} {:02}:{:02}:{:02} -> {}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                        tm.tm_hour, tm.tm_min, tm.tm_sec, result));
  return result;
}

int64_t SystemService::GetInstallTimestamp() const {
  // The desktop build has no streaming-assets folder: the data path and its parent remain.
  int64_t best = std::numeric_limits<int64_t>::max();
  std::string dataPath = engine::Application::DataPath();
  for (const std::string& dir : {ParentOf(dataPath), dataPath}) {
    if (dir.empty()) continue;
    int64_t t = GetDirectoryCreateTimestamp(dir);
    // The earliest known time wins. An unknown time is 0 and has to be left out, as it would
    // otherwise be the smallest every time.
    if (t != 0) best = std::min(best, t);
  }
  return best;
}

void RegisterServiceTypes(engine::ComponentRegistry& registry) {
  registry.Add<SystemService>("SystemService");
  registry.Add<AdService>("AdService");
  registry.Add<Dovra::NoConnectionWindow>("NoConnectionWindow");
  registry.Add<Dovra::VibrationToggleButton>("VibrationToggleButton");
  registry.Add<Dovra::HiddenCommand>("HiddenCommand");
  registry.Add<Dovra::DebugMenuBase>("DebugMenuBase");
  registry.Add<Dovra::FpsView>("FpsView");
}

}  // namespace Dovra::HyperCasual
