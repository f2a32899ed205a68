/*
 * Records analytics events and user properties as JSON lines in a local file, once a folder check
 * on a worker thread has succeeded. CheckAndFixDependenciesAsync starts the worker, which runs
 * RunCheck to create the file object and set available_, and then hands the status to the
 * callback. The logging calls ask Writable first and touch file_ only after it returned true, so
 * that flag is what guards the pointer between the threads.
 */
#include "engine/platform/sdk/DesktopAnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <cstdio>
#include <unistd.h>

namespace engine::sdk {

DesktopAnalyticsSdk::DesktopAnalyticsSdk(std::string dataFolder, int64_t maxFileBytes)
    : dataFolder_(std::move(dataFolder)), maxFileBytes_(maxFileBytes) {}

// The worker's lambda uses this, so it has to end before the members go; destroying a std::thread
// that is still joinable would also end the program.
DesktopAnalyticsSdk::~DesktopAnalyticsSdk() {
  if (worker_.joinable()) worker_.join();
}

void DesktopAnalyticsSdk::CheckAndFixDependenciesAsync(CheckCallback onComplete) {
  // One check at a time; a repeated request waits for the previous one first.
  if (worker_.joinable()) worker_.join();
  // onComplete runs on this worker thread, not on the caller's, and after RunCheck has set
  // available_, so events logged from the callback onwards are kept.
  worker_ = std::thread([this, onComplete = std::move(onComplete)] {
    DependencyStatus status = RunCheck();
    if (onComplete) onComplete(status);
  });
}

DependencyStatus DesktopAnalyticsSdk::RunCheck() {
  std::string root = dataFolder_.empty() ? Application::PersistentDataPath() : dataFolder_;
  if (root.empty()) {
    Log::Warning("analytics: no persistent data folder is set; events are not recorded");
    return DependencyStatus::UnavailableOther;
  }
  std::string folder = FileSystem::Join(root, kFolder);
  if (!FileSystem::CreateDirectories(folder) || access(folder.c_str(), W_OK) != 0) {
    Log::Warning("analytics: the folder {} cannot be written; events are not recorded", folder);
    return DependencyStatus::UnavailablePermission;
  }
  // A repeated check keeps the existing file object, because other threads may already be
  // appending through it.
  if (!available_) file_ = std::make_unique<JsonLinesFile>(FileSystem::Join(folder, kFileName), maxFileBytes_);
  available_ = true;
  return DependencyStatus::Available;
}

std::string DesktopAnalyticsSdk::EventsPath() const { return available_ ? file_->Path() : std::string(); }

bool DesktopAnalyticsSdk::Writable() {
  if (available_) return true;
  // exchange returns the old value, so only the first caller to get here logs, even when several
  // threads arrive together.
  if (!dropWarned_.exchange(true))
    Log::Warning("analytics: records sent before the dependency check reported Available are dropped");
  return false;
}

void DesktopAnalyticsSdk::LogEvent(const std::string& name) { LogEvent(name, {}); }

void DesktopAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!Writable()) return;
  json::Json params = json::Json::array();
  for (const auto& p : parameters) {
    if (p.Empty()) continue;
    json::Json entry;
    entry["name"] = p.name;
    // get_if gives null for a kind the variant does not hold; what remains is read as int64_t.
    if (auto* s = std::get_if<std::string>(&p.value)) entry["string"] = *s;
    else if (auto* d = std::get_if<double>(&p.value)) entry["double"] = *d;
    else entry["int"] = std::get<int64_t>(p.value);
    params.push_back(std::move(entry));
  }
  json::Json record;
  record["time"] = JsonLinesFile::UtcTimestamp();
  record["event"] = name;
  record["params"] = std::move(params);
  file_->Append(record);
}

void DesktopAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  if (!Writable()) return;
  json::Json record;
  record["time"] = JsonLinesFile::UtcTimestamp();
  record["user_property"] = name;
  record["value"] = value;
  file_->Append(record);
}

}  // namespace engine::sdk
