/*
 * Plays the life of advertisements against a clock, with no network. Calls from the game change
 * state and queue closures in due_; no handler runs inside them. DeliverCallbacks() moves loads,
 * the full-screen advertisement and the banner on, then runs the queue in posting order. A
 * full-screen advertisement goes from an Empty slot through Loading to Ready, Show() moves it into
 * showing_, and Close() or the hang behaviour clears that. Initialize() has to come first: before
 * it, loads of slots fail and Record() has no file to write to.
 */
#include "engine/platform/sdk/DesktopAdSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Language.h"
#include "engine/platform/sdk/DesktopAnalyticsSdk.h"
#include "engine/platform/sdk/Secret.h"

#include <cmath>

namespace engine::sdk {

std::string_view DesktopAdSdk::BehaviourName(Behaviour behaviour) {
  switch (behaviour) {
    case Behaviour::Fill:
      return "fill";
    case Behaviour::NoFill:
      return "nofill";
    case Behaviour::Hang:
      return "hang";
  }
  return "fill";
}

std::optional<DesktopAdSdk::Behaviour> DesktopAdSdk::ParseBehaviour(std::string_view name) {
  // Matches against BehaviourName(), so both directions share one list of words. The comparison is
  // exact: "Fill" or an empty name gives nullopt.
  for (Behaviour b : {Behaviour::Fill, Behaviour::NoFill, Behaviour::Hang})
    if (BehaviourName(b) == name) return b;
  return std::nullopt;
}

DesktopAdSdk::DesktopAdSdk() : DesktopAdSdk(Options{}) {}

DesktopAdSdk::DesktopAdSdk(Options options) : options_(std::move(options)) {
  // Now() calls the clock unchecked, and calling an empty std::function throws, so a default is
  // put in before anything can ask for the time.
  if (!options_.clock) options_.clock = [] { return Time::UnscaledTime(); };
}

void DesktopAdSdk::Initialize() {
  // A second run would push initializeAt_ forward and make a started SDK report itself as not
  // initialised again.
  if (initializeRequested_) {
    Log::Warning("ads: already initialised; the second start is ignored");
    return;
  }
  initializeRequested_ = true;
  initializeAt_ = Now() + options_.initializeSeconds;
  // A country code that is set wins even when its text is empty; only an unset one falls back to
  // the system's region.
  country_ = options_.countryCode ? *options_.countryCode : DetectSystemRegion();
  std::string root = options_.dataFolder.empty() ? Application::PersistentDataPath() : options_.dataFolder;
  // Without a folder file_ stays null and Record() returns early; the advertisements themselves
  // run just the same.
  if (root.empty())
    Log::Warning("ads: no persistent data folder is set; records are not kept");
  else
    file_ = std::make_unique<JsonLinesFile>(
        FileSystem::Join(FileSystem::Join(root, DesktopAnalyticsSdk::kFolder), kFileName), options_.maxFileBytes);
  if (sdkKey_.empty()) Log::Error("ads: initialised without an SDK key");
  Log::Info("ads: desktop stand-in started (SDK key {}, behaviour {}, country \"{}\")", MaskSecret(sdkKey_),
            BehaviourName(options_.behaviour), country_);
  json::Json extra;
  extra["sdk_key"] = MaskSecret(sdkKey_);
  extra["behaviour"] = BehaviourName(options_.behaviour);
  extra["country"] = country_;
  // The format is only a filler here: with an empty ad unit id Record() writes neither format nor
  // id.
  Record("initialize", AdFormat::Interstitial, {}, std::move(extra));
}

bool DesktopAdSdk::IsInitialized() const { return initializeRequested_ && Now() >= initializeAt_; }

void DesktopAdSdk::SetHandlers(AdFormat format, AdHandlers handlers) {
  // The enum's value is the array index, so handlers_ needs one place per format. Call() looks the
  // handler up at delivery, so events already queued go to the new handlers.
  handlers_[static_cast<size_t>(format)] = std::move(handlers);
}

AdInfo DesktopAdSdk::Info(AdFormat format, const std::string& adUnitId, const std::string& placement,
                          double revenue) const {
  return AdInfo{adUnitId, format, kNetworkName, placement, revenue};
}

// Adds one line to the record file. The clock is rounded to milliseconds: 12.34567 becomes 12346 /
// 1000 = 12.346. The extras go in last, so an extra named like a standard key replaces it.
void DesktopAdSdk::Record(const char* kind, AdFormat format, const std::string& adUnitId, json::Json extra) {
  if (!file_) return;
  json::Json line;
  line["time"] = JsonLinesFile::UtcTimestamp();
  line["kind"] = kind;
  // The SDK's own clock (the game's unscaled time), so waits can be read off the records.
  line["clock"] = std::round(Now() * 1000) / 1000;
  if (!adUnitId.empty()) {
    line["format"] = AdFormatName(format);
    line["ad_unit"] = MaskSecret(adUnitId);
  }
  for (auto& [key, value] : extra.items()) line[key] = std::move(value);
  file_->Append(line);
}

// ---- interstitial and rewarded ----

void DesktopAdSdk::Load(AdFormat format, const std::string& adUnitId) {
  // The key is format plus id, so one id used for two formats has two independent slots. The first
  // request creates the slot as Empty.
  Slot& slot = slots_[{format, adUnitId}];
  if (slot.state != SlotState::Empty) return;  // a load is out or an advertisement waits: nothing to do
  if (!IsInitialized()) {
    // The failure is queued like any other answer, and the slot stays Empty so that a later Load()
    // can start properly.
    Post([this, format, adUnitId] {
      Call(format, &AdHandlers::loadFailed, adUnitId, AdError{-1, "SDK not initialized"});
    });
    return;
  }
  slot.state = SlotState::Loading;
  slot.answerAt = Now() + options_.loadSeconds;
  Record("load", format, adUnitId);
}

bool DesktopAdSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  // Uses find() because asking about an unknown id must not create a slot.
  auto it = slots_.find({format, adUnitId});
  return it != slots_.end() && it->second.state == SlotState::Ready;
}

void DesktopAdSdk::AdvanceLoads() {
  for (auto& [key, slot] : slots_) {
    // The answer comes in the first DeliverCallbacks() at or after answerAt, so a slow frame
    // delays it. Handlers are only queued in this loop, so none can change slots_ during it.
    if (slot.state != SlotState::Loading || Now() < slot.answerAt) continue;
    const auto [format, adUnitId] = key;
    if (options_.behaviour == Behaviour::NoFill) {
      // Emptied before the event goes out, so the load-failed handler can call Load() again and
      // have it accepted.
      slot.state = SlotState::Empty;
      json::Json extra;
      extra["code"] = AdError::kNoFill;
      extra["message"] = "No Fill";
      Record("load_failed", format, adUnitId, std::move(extra));
      Post([this, format, adUnitId] {
        Call(format, &AdHandlers::loadFailed, adUnitId, AdError{AdError::kNoFill, "No Fill"});
      });
    } else {
      // Set before the event is delivered, so IsReady() is already true inside the loaded handler,
      // which may show at once.
      slot.state = SlotState::Ready;
      Record("loaded", format, adUnitId);
      Post([this, format, adUnitId] { Call(format, &AdHandlers::loaded, adUnitId, Info(format, adUnitId, {})); });
    }
  }
}

void DesktopAdSdk::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  // Code 0 means no error. The showing check comes first, so a ready advertisement blocked by
  // another gets kAlreadyShowing. A refusal leaves the slot untouched, so what was ready stays
  // ready for a later show.
  AdError error;
  if (showing_)
    error = {AdError::kAlreadyShowing, "Another full-screen ad is showing"};
  else if (!IsReady(format, adUnitId))
    error = {AdError::kNotReady, "Ad not ready"};
  if (error.code != 0) {
    json::Json extra;
    extra["code"] = error.code;
    extra["message"] = error.message;
    Record("display_failed", format, adUnitId, std::move(extra));
    Log::Warning("ads: {} {} cannot be shown: {}", AdFormatName(format), MaskSecret(adUnitId), error.message);
    Post([this, format, adUnitId, placement, error] {
      Call(format, &AdHandlers::displayFailed, adUnitId, error, Info(format, adUnitId, placement));
    });
    return;
  }
  slots_[{format, adUnitId}].state = SlotState::Empty;  // an advertisement is shown once
  showing_ = Showing{format, adUnitId, placement, nextCreative_, Now()};
  // Wraps around: with three creatives, successive shows use 0, 1, 2, 0.
  nextCreative_ = (nextCreative_ + 1) % kCreativeCount;
  json::Json extra;
  extra["placement"] = placement;
  extra["creative"] = showing_->creative;
  Record("show", format, adUnitId, std::move(extra));
  Log::Info("ads: showing the {} advertisement ({} s)", AdFormatName(format),
            format == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds);
  Post([this, format, adUnitId, placement] {
    Call(format, &AdHandlers::displayed, adUnitId, Info(format, adUnitId, placement));
  });
  // Paid at the start of the show, whether or not it is watched to the end. Queued after the
  // displayed event, so the game hears of the display first.
  PayImpression(format, adUnitId, placement);
}

void DesktopAdSdk::PayImpression(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  const double revenue = format == AdFormat::Rewarded       ? options_.rewardedRevenue
                         : format == AdFormat::Interstitial ? options_.interstitialRevenue
                                                            : options_.bannerRevenue;
  json::Json extra;
  extra["revenue"] = revenue;
  extra["currency"] = "USD";
  extra["network"] = kNetworkName;
  Record("impression", format, adUnitId, std::move(extra));
  // This is the one event whose AdInfo carries the revenue; the others leave it at 0.
  Post([this, format, adUnitId, placement, revenue] {
    Call(format, &AdHandlers::revenuePaid, adUnitId, Info(format, adUnitId, placement, revenue));
  });
}

void DesktopAdSdk::AdvanceShowing() {
  if (!showing_) return;
  const double duration =
      showing_->format == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  const double elapsed = Now() - showing_->start;
  // closable also marks the countdown as finished, so this block runs once per show and a reward
  // cannot be granted twice. With the defaults, a rewarded advertisement shown at 20 s gets here
  // at 28 s.
  if (!showing_->closable && elapsed >= duration) {
    if (options_.behaviour == Behaviour::Hang) {
      // The screen ends; the events that would tell the game so are lost.
      Record("closed_without_events", showing_->format, showing_->adUnitId);
      Log::Warning("ads: the {} advertisement ended without reporting it (behaviour hang)",
                   AdFormatName(showing_->format));
      // Cleared before closable is ever set, so TapClose() has no effect in this behaviour. The
      // screen is free again, and a new load and show can follow.
      showing_.reset();
      return;
    }
    showing_->closable = true;
    if (showing_->format == AdFormat::Rewarded) {
      showing_->rewardGranted = true;
      Record("reward", showing_->format, showing_->adUnitId);
      // The id and placement are copied into the closure because showing_ may be gone when it
      // runs; the check below can close it in this same call.
      Post([this, id = showing_->adUnitId, placement = showing_->placement] {
        Call(AdFormat::Rewarded, &AdHandlers::rewardReceived, id, AdReward{"reward", 1},
             Info(AdFormat::Rewarded, id, placement));
      });
    }
  }
  // Counted from the start of the show: 5 + 3 = 8 s for an interstitial, 8 + 3 = 11 s for a
  // rewarded one by default. After one very long frame both steps happen in a single call, with
  // the reward still queued before hidden.
  if (showing_->closable && elapsed >= duration + options_.autoCloseSeconds) Close("itself");
}

// Needs showing_ to be set; both callers check it.
void DesktopAdSdk::Close(const char* by) {
  json::Json extra;
  extra["by"] = by;
  Record("closed", showing_->format, showing_->adUnitId, std::move(extra));
  Log::Info("ads: the {} advertisement was closed by {}", AdFormatName(showing_->format),
            std::string_view(by) == "itself" ? "itself" : "the player");
  Post([this, format = showing_->format, id = showing_->adUnitId, placement = showing_->placement] {
    Call(format, &AdHandlers::hidden, id, Info(format, id, placement));
  });
  // Comes last because the lines above read from it. It is empty by the time the hidden handler
  // runs, so that handler can show the next advertisement.
  showing_.reset();
}

void DesktopAdSdk::TapClose() {
  if (showing_ && showing_->closable) Close("player");
}

void DesktopAdSdk::TapAd() {
  // Unlike closing, a tap counts during the countdown too. Each tap is a click of its own and
  // leaves the advertisement open.
  if (!showing_) return;
  Record("click", showing_->format, showing_->adUnitId);
  Log::Info("ads: the {} advertisement was tapped (a phone would open its store page)", AdFormatName(showing_->format));
  Post([this, format = showing_->format, id = showing_->adUnitId, placement = showing_->placement] {
    Call(format, &AdHandlers::clicked, id, Info(format, id, placement));
  });
}

std::optional<IAdScreens::FullScreen> DesktopAdSdk::FullScreenAd() const {
  if (!showing_) return std::nullopt;
  const double duration =
      showing_->format == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  FullScreen f;
  f.format = showing_->format;
  f.creative = showing_->creative;
  f.duration = static_cast<float>(duration);
  // Clamped at zero, since the screen stays up after the countdown: of 8 s, 5 remain after 3 s,
  // and 0 rather than -1.5 after 9.5 s. closable turns true only in DeliverCallbacks(), so 0 can
  // show briefly before it.
  f.secondsLeft = static_cast<float>(std::max(0.0, duration - (Now() - showing_->start)));
  f.closable = showing_->closable;
  f.rewardGranted = showing_->rewardGranted;
  return f;
}

// ---- banner ----

void DesktopAdSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  // There is one banner at a time: creating another drops the old one with its colour and
  // visibility. The new one starts hidden and not loaded.
  banner_ = BannerState{};
  banner_->adUnitId = adUnitId;
  banner_->position = position;
  banner_->creative = nextCreative_;
  banner_->answerAt = Now() + options_.loadSeconds;
  json::Json extra;
  extra["position"] = position == BannerPosition::BottomCenter ? "bottom_center" : "top_center";
  Record("banner_create", AdFormat::Banner, adUnitId, std::move(extra));
}

void DesktopAdSdk::SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) {
  // A colour for an id other than the current banner's is ignored, so it has to be set after
  // CreateBanner().
  if (banner_ && banner_->adUnitId == adUnitId) banner_->background = {r, g, b, a};
}

void DesktopAdSdk::ShowBanner(const std::string& adUnitId) {
  if (!banner_ || banner_->adUnitId != adUnitId || banner_->shown) return;
  banner_->shown = true;
  Record("banner_show", AdFormat::Banner, adUnitId);
  // Pays now if the load came first; otherwise AdvanceBanner() pays when it arrives.
  // impressionPaid keeps hiding and showing again from paying twice for one load.
  if (banner_->loaded && !banner_->impressionPaid) {
    banner_->impressionPaid = true;
    PayImpression(AdFormat::Banner, adUnitId, {});
  }
}

void DesktopAdSdk::HideBanner(const std::string& adUnitId) {
  if (!banner_ || banner_->adUnitId != adUnitId || !banner_->shown) return;
  banner_->shown = false;
  Record("banner_hide", AdFormat::Banner, adUnitId);
}

void DesktopAdSdk::AdvanceBanner() {
  if (!banner_ || Now() < banner_->answerAt) return;
  // Like the vendor's banners it loads again by itself at every refresh.
  banner_->answerAt = Now() + options_.bannerRefreshSeconds;
  if (options_.behaviour == Behaviour::NoFill) {
    Record("load_failed", AdFormat::Banner, banner_->adUnitId);
    Post([this, id = banner_->adUnitId] {
      Call(AdFormat::Banner, &AdHandlers::loadFailed, id, AdError{AdError::kNoFill, "No Fill"});
    });
    return;
  }
  const bool refresh = banner_->loaded;
  banner_->loaded = true;
  // The first load keeps the creative picked at creation; later ones step to the next.
  if (refresh) banner_->creative = (banner_->creative + 1) % kCreativeCount;
  // Each load is a new impression. A visible banner is paid for below; a hidden one leaves this
  // false, so the next ShowBanner() pays.
  banner_->impressionPaid = banner_->shown;
  Record("loaded", AdFormat::Banner, banner_->adUnitId);
  Post([this, id = banner_->adUnitId] {
    Call(AdFormat::Banner, &AdHandlers::loaded, id, Info(AdFormat::Banner, id, {}));
  });
  if (banner_->shown) PayImpression(AdFormat::Banner, banner_->adUnitId, {});
}

std::optional<IAdScreens::Banner> DesktopAdSdk::BannerAd() const {
  if (!banner_ || !banner_->shown || !banner_->loaded) return std::nullopt;
  Banner b;
  b.creative = banner_->creative;
  for (size_t i = 0; i < 4; ++i) b.background[i] = banner_->background[i];
  return b;
}

void DesktopAdSdk::TapBanner() {
  // Asks BannerAd() so that a tap counts only while the banner is both loaded and shown.
  if (!BannerAd()) return;
  Record("click", AdFormat::Banner, banner_->adUnitId);
  Log::Info("ads: the banner was tapped (a phone would open its store page)");
  Post([this, id = banner_->adUnitId] {
    Call(AdFormat::Banner, &AdHandlers::clicked, id, Info(AdFormat::Banner, id, {}));
  });
}

// ---- the rest ----

void DesktopAdSdk::ShowMediationDebugger() {
  Record("mediation_debugger", AdFormat::Interstitial, {});
  Log::Info("ads: the mediation debugger lists no networks on desktop (behaviour {})",
            BehaviourName(options_.behaviour));
}

void DesktopAdSdk::ShowCreativeDebugger() {
  Record("creative_debugger", AdFormat::Interstitial, {});
  Log::Info("ads: the creative debugger has nothing to inspect on desktop");
}

void DesktopAdSdk::DeliverCallbacks() {
  // The state moves on before the queue is taken, so whatever falls due now is delivered in this
  // same call, after events queued since the last frame.
  AdvanceLoads();
  AdvanceShowing();
  AdvanceBanner();
  // Handlers may load or show again, which posts more: those wait for the next frame.
  std::vector<std::function<void()>> due;
  // The loop runs over a local list because a handler that posts grows due_, which would
  // invalidate iterators into it.
  due.swap(due_);
  for (auto& event : due) event();
}

}  // namespace engine::sdk
