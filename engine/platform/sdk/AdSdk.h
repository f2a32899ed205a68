#pragma once
// The advertisement-mediation SDK as the game sees it: start with an SDK key, the configuration's
// country, interstitial and rewarded advertisements by ad unit id (load, ready, show), a banner at
// a screen position, the event handlers of each kind (loaded, load failed, displayed, display
// failed, clicked, hidden, revenue paid, reward received) and the SDK's two debugging screens.
//
// Handlers are called on the main thread only, from DeliverCallbacks(), which the owner of the
// handlers calls once per frame: the vendor SDKs post their events to the engine's update, and
// this keeps that shape. Loads and shows answer later through the handlers, never inside the call.
//
// Implementations: DesktopAdSdk (a visible stand-in, see there), testing::FakeAdSdk (scriptable).
// A phone build adds one that calls the vendor SDK.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

enum class AdFormat { Interstitial, Rewarded, Banner };
// "interstitial", "rewarded", "banner".
std::string_view AdFormatName(AdFormat format);

// What the SDK tells about one advertisement with each event.
struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  std::string placement;
  // In USD; 0 when the network paid nothing (or reports no revenue).
  double revenue = 0;
};

struct AdError {
  // The vendor's codes: kNoFill for an empty auction, others for failures.
  static constexpr int kNoFill = 204;
  static constexpr int kNotReady = -24;
  static constexpr int kAlreadyShowing = -23;
  static constexpr int kNoNetwork = -1009;
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// The handlers of one advertisement kind; unset ones are not called. Banners use loaded, clicked
// and revenuePaid only; rewardReceived belongs to rewarded advertisements.
struct AdHandlers {
  std::function<void(const std::string& adUnitId, const AdInfo&)> loaded;
  std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> displayed;
  std::function<void(const std::string& adUnitId, const AdError&, const AdInfo&)> displayFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> clicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> hidden;
  std::function<void(const std::string& adUnitId, const AdInfo&)> revenuePaid;
  std::function<void(const std::string& adUnitId, const AdReward&, const AdInfo&)> rewardReceived;
};

enum class BannerPosition { TopCenter, BottomCenter };

// An SDK that leaves the drawing of its screens to the game (the desktop stand-in) shows them
// through this: the game's overlay reads what is on screen each frame and reports the taps on it.
// Vendor SDKs draw their own screens and offer none.
class IAdScreens {
 public:
  // A full-screen advertisement on screen.
  struct FullScreen {
    AdFormat format = AdFormat::Interstitial;
    // Which of the stand-in's creatives is shown (it cycles through a few).
    int creative = 0;
    // The countdown before the close button shows, in seconds; 0 once it may be closed.
    float secondsLeft = 0;
    float duration = 0;
    bool closable = false;
    // Rewarded: the reward was granted (the countdown ran out).
    bool rewardGranted = false;
  };
  struct Banner {
    int creative = 0;
    // RGBA set by SetBannerBackgroundColor.
    float background[4] = {0, 0, 0, 0};
  };

  virtual ~IAdScreens() = default;
  virtual std::optional<FullScreen> FullScreenAd() const = 0;
  virtual std::optional<Banner> BannerAd() const = 0;
  // The close button of the full-screen advertisement; ignored while it is not closable.
  virtual void TapClose() = 0;
  // The full-screen advertisement itself (its install button): a click.
  virtual void TapAd() = 0;
  virtual void TapBanner() = 0;
};

class IAdSdk {
 public:
  virtual ~IAdSdk() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts the SDK; IsInitialized() turns true some frames later.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // The country of the SDK's configuration ("JP", "CN"; empty when unknown); read after start.
  virtual std::string CountryCode() const = 0;

  // Replaces the handlers of one kind.
  virtual void SetHandlers(AdFormat format, AdHandlers handlers) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  // Interstitial and rewarded advertisements. A show without a ready advertisement ends in the
  // display-failed handler.
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

  virtual void ShowMediationDebugger() = 0;
  virtual void ShowCreativeDebugger() = 0;

  // Main thread, once per frame: runs the handlers of the events that are due.
  virtual void DeliverCallbacks() = 0;

  // Null for SDKs that draw their own screens.
  virtual IAdScreens* Screens() { return nullptr; }
};

}  // namespace engine::sdk
