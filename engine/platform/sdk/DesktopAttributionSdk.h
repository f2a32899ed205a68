#pragma once
// The attribution SDK of desktop builds. A desktop install has no ad network behind it, so it is
// organic: some time after the start (the vendor SDK answers after its first session request) it
// reports an organic attribution record through the attribution callback. Everything the vendor
// SDK would transmit is appended as JSON lines to "analytics/attribution.jsonl" in the persistent
// data folder: the start, token events (generic and purchase events included, with a null token
// when the build has none), advertisement revenue, tracking-authorization checks and the
// attribution itself.
//
// The app token and the ad unit ids of revenue records are secrets of the build: the records and
// the log carry them masked. Event tokens are written as they are: they only name events and tell
// the records apart.
//
// Like the vendor's SDK, it reports the attribution once per install, not once per run: the
// advertising id (made once per install, 32 hexadecimal digits like the vendor's) and whether the
// attribution was reported are kept in "analytics/attribution_install.json". Without a data folder
// both last for the run only. A broken install file is replaced (with a warning): the install then
// counts as new, as it would after a reinstall.

#include "engine/platform/sdk/AttributionSdk.h"
#include "engine/platform/sdk/JsonLinesFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::sdk {

class DesktopAttributionSdk final : public IAttributionSdk {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";
  static constexpr const char* kInstallFileName = "attribution_install.json";
  static constexpr double kDefaultAttributionDelay = 2.0;

  struct Options {
    // Empty: the application's persistent data folder when Start runs.
    std::string dataFolder;
    double attributionDelaySeconds = kDefaultAttributionDelay;
    // Seconds, for the attribution delay; the engine's unscaled game time unless replaced.
    std::function<double()> clock;
    int64_t maxFileBytes = JsonLinesFile::kDefaultMaxBytes;
  };

  DesktopAttributionSdk();
  explicit DesktopAttributionSdk(Options options);

  void Start(const AttributionConfig& config) override;
  bool Started() const override { return started_; }
  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override;
  std::string AdvertisingId() const override { return adid_; }
  void CheckForNewAttStatus() override;
  void DeliverCallbacks() override;

  // The record file once started; empty before.
  std::string RecordsPath() const { return file_ ? file_->Path() : std::string(); }

 private:
  bool Ready(const char* what);
  void Write(json::Json record);
  void LoadInstall();
  void SaveInstall();

  Options options_;
  AttributionConfig config_;
  bool started_ = false;
  bool attributionDelivered_ = false;
  double startTime_ = 0;
  std::string adid_;
  std::string installPath_;
  std::unique_ptr<JsonLinesFile> file_;
};

}  // namespace engine::sdk
