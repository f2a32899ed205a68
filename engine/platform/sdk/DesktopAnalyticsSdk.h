#pragma once
// The analytics SDK of desktop builds: does the job locally and visibly. The dependency check runs
// on a worker thread and makes sure the record folder "analytics/" in the persistent data folder
// exists and takes writes; once it reports Available, every event and user property is appended
// as one JSON line to "analytics/events.jsonl":
//
//   {"time":"2026-12-23T00:30:00.123Z","event":"dv_first_open","params":[{"name":"version","string":"0.1.0"}]}
//   {"time":"...","user_property":"test_group_0","value":"ctrl_1"}
//
// Parameters keep their order and their kind ("string", "double" or "int"); empty places are left
// out. Events logged before the check has reported Available, or after it failed, are dropped
// with one warning: the game only sends once the check reported Available.

#include "engine/platform/sdk/AnalyticsSdk.h"
#include "engine/platform/sdk/JsonLinesFile.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace engine::sdk {

class DesktopAnalyticsSdk final : public IAnalyticsSdk {
 public:
  static constexpr const char* kFolder = "analytics";
  static constexpr const char* kFileName = "events.jsonl";

  // The record folder is resolved when the check runs: an empty `dataFolder` means the
  // application's persistent data folder at that time.
  explicit DesktopAnalyticsSdk(std::string dataFolder = {}, int64_t maxFileBytes = JsonLinesFile::kDefaultMaxBytes);
  // Waits for a check still running.
  ~DesktopAnalyticsSdk() override;

  void CheckAndFixDependenciesAsync(CheckCallback onComplete) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // The events file once the check has chosen it; empty before.
  std::string EventsPath() const;

 private:
  DependencyStatus RunCheck();
  bool Writable();

  std::string dataFolder_;
  int64_t maxFileBytes_;
  std::thread worker_;
  // Written by the worker before it publishes `available_`, read by the main thread after.
  std::unique_ptr<JsonLinesFile> file_;
  std::atomic<bool> available_{false};
  std::atomic<bool> dropWarned_{false};
};

}  // namespace engine::sdk
