#include "engine/platform/sdk/DesktopAnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <thread>

namespace engine::sdk {
namespace {

struct CheckResult {
  DependencyStatus status;
  std::thread::id thread;
};

// Runs the check and waits (bounded) for its completion.
CheckResult RunCheck(DesktopAnalyticsSdk& sdk) {
  std::promise<CheckResult> done;
  auto result = done.get_future();
  // The thread id is taken inside the callback, because only there does it name the thread that
  // delivers the answer.
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { done.set_value({s, std::this_thread::get_id()}); });
  EXPECT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  return result.get();
}

// Parses each line as a JSON value of its own, in file order; a missing file gives an empty list.
std::vector<json::Json> Records(const std::string& path) {
  std::istringstream in(test::ReadBytes(path));
  std::vector<json::Json> out;
  for (std::string line; std::getline(in, line);) out.push_back(*json::Parse(line));
  return out;
}

TEST(DesktopAnalyticsSdk, CheckCompletesOnAnotherThreadThenEventsAreWrittenWithTypedParameters) {
  test::TempFolder dir;
  DesktopAnalyticsSdk sdk(dir.Path());
  auto result = RunCheck(sdk);
  EXPECT_EQ(result.status, DependencyStatus::Available);
  EXPECT_NE(result.thread, std::this_thread::get_id());
  ASSERT_EQ(sdk.EventsPath(), dir / "analytics/events.jsonl");

  sdk.LogEvent("dv_first_open", {AnalyticsParameter::Text("version", "0.1.0")});
  // The index is 2^53 + 1, which a double cannot hold: a detour through double would turn it into
  // 9007199254740992. The default-built parameter between the other two stands for an empty place.
  sdk.LogEvent("level_end", {AnalyticsParameter::Double("level_time", 12.5), AnalyticsParameter{},
                             AnalyticsParameter::Integer("index", 9007199254740993)});
  sdk.LogEvent("dv_store_review");
  sdk.SetUserProperty("test_group_0", "ctrl_1");

  auto records = Records(dir / "analytics/events.jsonl");
  // Three events and one user property share the file, in the order of the calls.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0]["event"], "dv_first_open");
  EXPECT_EQ(records[0]["params"], json::Parse(R"([{"name":"version","string":"0.1.0"}])"));
  // The empty place is left out; a 64-bit integer survives exactly.
  EXPECT_EQ(records[1]["params"], json::Parse(R"([{"name":"level_time","double":12.5},{"name":"index","int":9007199254740993}])"));
  // An event without parameters still carries the field, as an empty array.
  EXPECT_EQ(records[2]["params"], json::Json::array());
  EXPECT_EQ(records[3]["user_property"], "test_group_0");
  EXPECT_EQ(records[3]["value"], "ctrl_1");
  for (auto& r : records) EXPECT_TRUE(r["time"].is_string());
}

TEST(DesktopAnalyticsSdk, EventsBeforeTheCheckAreDroppedWithOneWarning) {
  test::TempFolder dir;
  DesktopAnalyticsSdk sdk(dir.Path());
  Log::SetStderrEnabled(false);
  LogCapture log;
  sdk.LogEvent("early");
  sdk.SetUserProperty("early", "1");
  Log::SetStderrEnabled(true);
  // Two calls were dropped, but the warning comes once.
  EXPECT_EQ(log.Count(LogType::Warning), 1);
  ASSERT_EQ(RunCheck(sdk).status, DependencyStatus::Available);
  sdk.LogEvent("late");
  auto records = Records(dir / "analytics/events.jsonl");
  // The early calls are lost for good: a later successful check does not replay them.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["event"], "late");
}

TEST(DesktopAnalyticsSdk, AFolderThatCannotBeMadeFailsTheCheck) {
  test::TempFolder dir;
  // A plain file with the folder's name makes creating the folder impossible.
  test::WriteBytes(dir / "analytics", "a file in the way");
  DesktopAnalyticsSdk sdk(dir.Path());
  Log::SetStderrEnabled(false);
  auto result = RunCheck(sdk);
  sdk.LogEvent("dropped");
  Log::SetStderrEnabled(true);
  EXPECT_NE(result.status, DependencyStatus::Available);
  EXPECT_EQ(sdk.EventsPath(), "");
  // Neither the failed check nor the dropped event may touch the file that was in the way.
  EXPECT_EQ(test::ReadBytes(dir / "analytics"), "a file in the way");
}

TEST(DesktopAnalyticsSdk, DestroyingItWaitsForACheckStillRunning) {
  test::TempFolder dir;
  std::atomic<bool> completed{false};
  {
    DesktopAnalyticsSdk sdk(dir.Path());
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) {
      // The pause keeps the callback busy while the scope below ends, so a destructor that did not
      // wait would most likely leave `completed` false. The flag is declared outside the scope
      // because the callback writes to it until then.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      completed = true;
    });
  }
  EXPECT_TRUE(completed);
}

TEST(DependencyStatusName, NamesEveryStatusAsTheVendorDoes) {
  EXPECT_EQ(DependencyStatusName(DependencyStatus::Available), "Available");
  EXPECT_EQ(DependencyStatusName(DependencyStatus::UnavailablePermission), "UnavailablePermission");
  // A value outside the enumeration falls back to the general name.
  EXPECT_EQ(DependencyStatusName(static_cast<DependencyStatus>(99)), "UnavailableOther");
}

}  // namespace
}  // namespace engine::sdk
