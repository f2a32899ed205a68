#pragma once
// The advertisement SDK of desktop builds: a visible stand-in for the mediation SDK that behaves
// the way a phone's does, on the same handlers and the same timing, with no network behind it.
//
// - It starts some frames after Initialize() and reports the locale's region as its country.
// - A load answers after `loadSeconds`: ready (loaded handler), or "No Fill" (load-failed handler).
// - A shown interstitial or rewarded advertisement is on screen for a countdown (5 s and 8 s),
//   paid at its impression (revenue handler, the network "DesktopStandIn"); when the countdown
//   runs out a rewarded one grants its reward, and the close button shows. Closing it (TapClose,
//   or by itself `autoCloseSeconds` later, so that unattended runs go on) hides it (hidden handler).
//   A tap on the advertisement is a click. A show without a ready advertisement, or over one that
//   is showing, fails (display-failed handler).
// - The banner loads like the others, is paid at each impression and refreshes every 30 s.
//
// The behaviour of a run (`--ads`):
//   fill    every load fills (the default);
//   nofill  every load ends in "No Fill", so the game's back-off and not-ready paths run;
//   hang    loads fill, but a shown advertisement never reports its end: after its countdown its
//           screen goes away and neither the reward nor the hidden handler is called, as when a
//           network loses its close event. The game's emergency button is then the way on.
//
// It draws nothing itself (this layer has no interface toolkit): IAdScreens tells what is on
// screen, and the toolkit's ad overlay (engine/ui/AdScreenView) draws it and reports the taps.
// Headless runs have no overlay; the timing is the same.
//
// What it does is appended as JSON lines to "analytics/ads.jsonl" in the persistent data folder
// and logged briefly. The SDK key and the ad unit ids are secrets of the build: records and the
// log carry them masked (Secret.h).
//
// Main thread only. The clock (seconds) is the engine's unscaled game time unless replaced.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdk/AdSdk.h"
#include "engine/platform/sdk/JsonLinesFile.h"

namespace engine::sdk {

class DesktopAdSdk final : public IAdSdk, public IAdScreens {
 public:
  enum class Behaviour { Fill, NoFill, Hang };
  // "fill", "nofill", "hang" (the command line's names).
  static std::string_view BehaviourName(Behaviour behaviour);
  static std::optional<Behaviour> ParseBehaviour(std::string_view name);

  static constexpr const char* kFileName = "ads.jsonl";
  static constexpr const char* kNetworkName = "DesktopStandIn";
  // How many creatives the stand-in cycles through (the overlay has art for each).
  static constexpr int kCreativeCount = 3;

  struct Options {
    Behaviour behaviour = Behaviour::Fill;
    // Empty: the application's persistent data folder when Initialize runs.
    std::string dataFolder;
    std::function<double()> clock;
    // Empty: the region of the locale environment.
    std::optional<std::string> countryCode;
    double initializeSeconds = 0.5;
    double loadSeconds = 1.5;
    double interstitialSeconds = 5;
    double rewardedSeconds = 8;
    double autoCloseSeconds = 3;
    double bannerRefreshSeconds = 30;
    // USD per impression, about what the networks pay for a tier-one install.
    double interstitialRevenue = 0.0125;
    double rewardedRevenue = 0.024;
    double bannerRevenue = 0.0006;
    int64_t maxFileBytes = JsonLinesFile::kDefaultMaxBytes;
  };

  DesktopAdSdk();
  explicit DesktopAdSdk(Options options);

  // ---- IAdSdk ----
  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void Initialize() override;
  bool IsInitialized() const override;
  std::string CountryCode() const override { return country_; }
  void SetHandlers(AdFormat format, AdHandlers handlers) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
  void ShowMediationDebugger() override;
  void ShowCreativeDebugger() override;
  void DeliverCallbacks() override;
  IAdScreens* Screens() override { return this; }

  // ---- IAdScreens ----
  std::optional<FullScreen> FullScreenAd() const override;
  std::optional<Banner> BannerAd() const override;
  void TapClose() override;
  void TapAd() override;
  void TapBanner() override;

  Behaviour GetBehaviour() const { return options_.behaviour; }
  // The record file once started; empty before.
  std::string RecordsPath() const { return file_ ? file_->Path() : std::string(); }

 private:
  enum class SlotState { Empty, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Empty;
    double answerAt = 0;
  };
  struct Showing {
    AdFormat format;
    std::string adUnitId;
    std::string placement;
    int creative = 0;
    double start = 0;
    bool closable = false;
    bool rewardGranted = false;
  };
  struct BannerState {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    std::array<float, 4> background{0, 0, 0, 0};
    bool loaded = false;
    bool shown = false;
    bool impressionPaid = false;
    int creative = 0;
    double answerAt = 0;
  };

  double Now() const { return options_.clock(); }
  AdInfo Info(AdFormat format, const std::string& adUnitId, const std::string& placement, double revenue = 0) const;
  // Calls a copy of the handler: a handler may replace its own kind's handlers while it runs.
  template <class Member, class... Args>
  void Call(AdFormat format, Member member, const Args&... args) const {
    auto handler = handlers_[static_cast<size_t>(format)].*member;
    if (handler) handler(args...);
  }
  void Post(std::function<void()> event) { due_.push_back(std::move(event)); }
  void AdvanceLoads();
  void AdvanceShowing();
  void AdvanceBanner();
  void PayImpression(AdFormat format, const std::string& adUnitId, const std::string& placement);
  void Close(const char* by);
  void Record(const char* kind, AdFormat format, const std::string& adUnitId, json::Json extra = json::Json::object());

  Options options_;
  std::string sdkKey_;
  std::string country_;
  bool initializeRequested_ = false;
  double initializeAt_ = 0;
  std::array<AdHandlers, 3> handlers_;
  std::map<std::pair<AdFormat, std::string>, Slot> slots_;
  std::optional<Showing> showing_;
  std::optional<BannerState> banner_;
  int nextCreative_ = 0;
  std::vector<std::function<void()>> due_;
  std::unique_ptr<JsonLinesFile> file_;
};

}  // namespace engine::sdk
