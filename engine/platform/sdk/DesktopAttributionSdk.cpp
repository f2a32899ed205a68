/*
 * Stands in for an attribution service: Start loads or makes the install's id, the tracking calls
 * append records, and DeliverCallbacks reports one fixed organic attribution once the delay has
 * passed. Start must come first, since the tracking calls go through Ready and are dropped before
 * it. Records pass through Write into a JSON lines file, while the id and the reported flag live
 * in a separate install file handled by LoadInstall and SaveInstall. Nothing here runs on a timer,
 * so the attribution arrives only if the owner keeps calling DeliverCallbacks.
 */
#include "engine/platform/sdk/DesktopAttributionSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/sdk/DesktopAnalyticsSdk.h"
#include "engine/platform/sdk/Secret.h"

#include <cctype>
#include <filesystem>
#include <random>

namespace engine::sdk {

namespace {

// Accepts both upper and lower case digits. The cast matters because isxdigit is undefined for
// negative char values.
bool IsAdid(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Each 64-bit number is padded to 16 digits, so the result is always 32 long: 0xab becomes
// 00000000000000ab. Without the padding a small number would give a shorter id that IsAdid rejects
// at the next start.
std::string MakeAdid() {
  std::random_device device;
  // The cast comes before the shift because random_device yields a 32-bit unsigned int, and
  // shifting that by 32 would be undefined.
  std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
  return fmt::format("{:016x}{:016x}", generator(), generator());
}

json::Json OptionalText(const std::string& text) { return text.empty() ? json::Json(nullptr) : json::Json(text); }

}  // namespace

DesktopAttributionSdk::DesktopAttributionSdk() : DesktopAttributionSdk(Options{}) {}

// Calling an empty std::function throws, so the default clock is filled in here and later code
// calls it unchecked.
DesktopAttributionSdk::DesktopAttributionSdk(Options options) : options_(std::move(options)) {
  if (!options_.clock) options_.clock = [] { return Time::UnscaledTime(); };
}

namespace {

// The names passed to the visitor are the keys of the install file; changing one means that files
// already written no longer match.
struct InstallRecord {
  std::string adid;
  bool attributionReported = false;
  template <class V>
  void Reflect(V& v) {
    v("adid", adid);
    v("attributionReported", attributionReported);
  }
};

}  // namespace

void DesktopAttributionSdk::LoadInstall() {
  InstallRecord install;
  std::string text;
  FileSystem::WaitForBackgroundWrites();  // an earlier start's record may still be on its way
  if (!installPath_.empty() && FileSystem::ReadText(installPath_, text)) {
    std::string error;
    // Parsed into a separate object, so a record that fails halfway or has a bad id leaves install
    // untouched.
    InstallRecord read;
    if (!json::FromJson(text, read, &error)) {
      Log::Warning("{}: cannot be read ({}); the install counts as new", installPath_, error);
    } else if (!IsAdid(read.adid)) {
      Log::Warning("{}: \"adid\" is not an advertising id (expected 32 hexadecimal digits); the install counts as new",
                   installPath_);
    } else {
      install = read;
    }
  }
  // An empty id means no usable record was found, whether the file was missing, broken or had no
  // path. The new id is saved at once, so it survives a run that ends before the attribution is
  // due.
  bool fresh = install.adid.empty();
  if (fresh) install.adid = MakeAdid();
  adid_ = install.adid;
  attributionDelivered_ = install.attributionReported;
  if (fresh) SaveInstall();
}

// Writes the id and the flag together, so adid_ must be set before this is called. Without a path
// nothing is stored.
void DesktopAttributionSdk::SaveInstall() {
  if (installPath_.empty()) return;
  InstallRecord install{adid_, attributionDelivered_};
  std::filesystem::path folder = std::filesystem::path(installPath_).parent_path();
  // In the background: the atomic write syncs twice, a frame's worth of waiting on the main thread.
  if (FileSystem::CreateDirectories(folder.string()))
    FileSystem::WriteTextInBackground(installPath_, json::ToJson(install, true));
}

void DesktopAttributionSdk::Start(const AttributionConfig& config) {
  if (started_) {
    Log::Warning("attribution: already started; the second start is ignored");
    return;
  }
  config_ = config;
  started_ = true;
  // The attribution delay counts from this reading of the clock.
  startTime_ = options_.clock();
  std::string root = options_.dataFolder.empty() ? Application::PersistentDataPath() : options_.dataFolder;
  std::string folder = root.empty() ? std::string() : FileSystem::Join(root, DesktopAnalyticsSdk::kFolder);
  if (folder.empty()) Log::Warning("attribution: no persistent data folder is set; records are not kept");
  else file_ = std::make_unique<JsonLinesFile>(FileSystem::Join(folder, kFileName), options_.maxFileBytes);
  // Must be set before LoadInstall, which reads this path and may save to it. LoadInstall in turn
  // must run before the start record, which carries adid_.
  installPath_ = folder.empty() ? std::string() : FileSystem::Join(folder, kInstallFileName);
  LoadInstall();

  const char* environment = config.environment == AttributionEnvironment::Production ? "production" : "sandbox";
  if (config.appToken.empty()) Log::Error("attribution: started without an app token; the install cannot be attributed");
  Log::Info("attribution: started (app token {}, {}, cost data {})", MaskSecret(config.appToken), environment,
            config.needsCost ? "on" : "off");
  json::Json record;
  record["kind"] = "start";
  record["app_token"] = MaskSecret(config.appToken);
  record["environment"] = environment;
  record["cost_data"] = config.needsCost;
  record["receiver"] = config.receiverName;
  record["adid"] = adid_;
  Write(std::move(record));
}

bool DesktopAttributionSdk::Ready(const char* what) {
  if (started_) return true;
  // The vendor SDK drops calls made before its start as well.
  Log::Warning("attribution: {} before the SDK was started is dropped", what);
  return false;
}

// Puts the time into a new object before the record's own fields. Without a data folder the record
// is dropped silently, as Start has already warned.
void DesktopAttributionSdk::Write(json::Json record) {
  if (!file_) return;
  json::Json line;
  line["time"] = JsonLinesFile::UtcTimestamp();
  for (auto& [key, value] : record.items()) line[key] = std::move(value);
  file_->Append(line);
}

void DesktopAttributionSdk::TrackEvent(const AttributionEvent& event) {
  if (!Ready("an event")) return;
  json::Json record;
  record["kind"] = "event";
  record["token"] = OptionalText(event.token);
  // The currency is written only together with a revenue, so an event without one has neither
  // field.
  if (event.revenue) {
    record["revenue"] = *event.revenue;
    record["currency"] = event.currency;
  }
  // Made an object explicitly, so an event without parameters shows {} instead of null.
  json::Json params = json::Json::object();
  for (const auto& [key, value] : event.callbackParameters) params[key] = value;
  record["callback_parameters"] = std::move(params);
  Write(std::move(record));
}

void DesktopAttributionSdk::TrackAdRevenue(const AdRevenueRecord& revenue) {
  if (!Ready("an advertisement revenue record")) return;
  json::Json record;
  record["kind"] = "ad_revenue";
  record["source"] = revenue.source;
  record["revenue"] = revenue.revenue;
  record["currency"] = revenue.currency;
  record["network"] = revenue.network;
  record["ad_unit"] = MaskSecret(revenue.adUnit);  // an id of the build, kept out of records in the clear
  record["placement"] = revenue.placement;
  Write(std::move(record));
}

void DesktopAttributionSdk::CheckForNewAttStatus() {
  if (!Ready("a tracking-authorization check")) return;
  // Desktop systems have no tracking authorization; the check is recorded so it can be seen.
  json::Json record;
  record["kind"] = "att_status_check";
  record["status"] = "not_applicable";
  Write(std::move(record));
}

// Meant to be polled: it returns at once until the delay is over, and for good after the report.
// With a start at 10.0 s and the default delay of 2.0 s, the first call at 12.0 s or later
// delivers.
void DesktopAttributionSdk::DeliverCallbacks() {
  if (!started_ || attributionDelivered_) return;
  if (options_.clock() - startTime_ < options_.attributionDelaySeconds) return;
  // Set before the callback runs, so a callback that calls DeliverCallbacks again returns at the
  // first check instead of reporting twice.
  attributionDelivered_ = true;
  SaveInstall();
  AttributionRecord attribution;
  attribution.adid = adid_;
  attribution.network = "Organic";
  attribution.trackerName = "Organic";
  attribution.trackerToken = "organic";
  json::Json record;
  record["kind"] = "attribution";
  record["adid"] = attribution.adid;
  record["network"] = attribution.network;
  record["tracker_name"] = attribution.trackerName;
  record["tracker_token"] = attribution.trackerToken;
  Write(std::move(record));
  if (config_.attributionChanged) config_.attributionChanged(attribution);
}

}  // namespace engine::sdk
