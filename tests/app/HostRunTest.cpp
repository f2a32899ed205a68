#include "app/Host.h"
#include "engine/core/Json.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "services/SystemService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolderLock.h"

namespace {

using Dovra::HyperCasual::SystemService;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

class HostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("jetflight-host-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void RunGame(std::vector<std::string> ab = {}) {
    AppOptions o;
    o.headless = true;
    // Paced frames (about a second): the analytics SDK's dependency check completes on its own
    // thread, and events are only written once it has.
    o.frames = 60;
    o.dataDir = dir.string();
    o.logLevel = "error";
    o.abOverrides = std::move(ab);
    {
      Host host(o);
      ASSERT_EQ(host.Run(), 0);
    }
    engine::sdk::Sdks::Reset();
  }
  SystemService::SaveData Stored() {
    auto settings = engine::Settings::Open((dir / engine::Settings::kFileName).string());
    SystemService::SaveData data;
    EXPECT_TRUE(engine::json::FromJson(settings->GetString(SystemService::saveDataSettingsKey), data));
    return data;
  }
  std::string Events() {
    std::string text;
    engine::FileSystem::ReadText((dir / "analytics" / "events.jsonl").string(), text);
    return text;
  }

  std::filesystem::path dir;
};

TEST_F(HostRun, AFirstRunMakesTheInstallAndASecondOneFindsIt) {
  RunGame();
  auto first = Stored();
  EXPECT_TRUE(first.testGroupAssigned);
  EXPECT_FALSE(first.testGroupValues.empty());
  EXPECT_NE(first.userData.find("\"unlockedSkinIds\""), std::string::npos);  // the game's data inside
  std::string events = Events();
  EXPECT_GE(Count(events, "\"dv_first_open\""), 1);
  EXPECT_EQ(Count(events, "\"dv_session_start\""), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "analytics" / "attribution.jsonl"));

  int firstOpens = Count(events, "\"dv_first_open\"");
  RunGame({"Coin=5"});  // a forced value does not touch the stored groups
  auto second = Stored();
  EXPECT_EQ(second.testGroupValues, first.testGroupValues);
  EXPECT_EQ(second.firstOpenTime, first.firstOpenTime);
  EXPECT_EQ(Count(Events(), "\"dv_first_open\""), firstOpens);
  EXPECT_EQ(Count(Events(), "\"dv_session_start\""), 2);
}

// What the run was asked to write and could not be written fails the run, saying why: a device
// in place of the report is not replaced either.
TEST_F(HostRun, AReportThatCannotBeWrittenFailsTheRun) {
  AppOptions o;
  o.headless = true;
  o.frames = 3;
  o.fixedDt = 0.02f;
  o.dataDir = dir.string();
  o.logLevel = "error";
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "report.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (std::string target : {fifo, (dir / "missing" / "report.json").string()}) {
    SCOPED_TRACE(target);
    o.reportFile = target;
    engine::LogCapture log;
    {
      Host host(o);
      EXPECT_EQ(host.Run(), 1);
    }
    engine::sdk::Sdks::Reset();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, target));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// Two games on one data folder would overwrite each other's progress: the second refuses.
TEST_F(HostRun, ASecondGameOnTheSameDataFolderRefusesToStart) {
  std::filesystem::create_directories(dir);
  std::unique_ptr<engine::DataFolderLock> first;
  std::string why;
  ASSERT_EQ(engine::DataFolderLock::Acquire(dir.string(), first, why), engine::DataFolderLock::Result::Acquired);
  AppOptions o;
  o.headless = true;
  o.frames = 3;
  o.dataDir = dir.string();
  o.logLevel = "error";
  engine::LogCapture log;
  {
    Host host(o);
    EXPECT_EQ(host.Run(), 1);
  }
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "another running jetflight uses the data folder"));
  EXPECT_FALSE(std::filesystem::exists(dir / engine::Settings::kFileName));
}

// An interrupted atomic write of an earlier session left its temporary file: the start removes it.
TEST_F(HostRun, TheStartRemovesTemporaryFilesOfInterruptedWrites) {
  std::filesystem::create_directories(dir / "analytics");
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = ".Level1.json.tmp-" + std::to_string(gone) + "-0";
  std::ofstream(dir / stale) << std::string(1000, 'x');
  std::ofstream(dir / "analytics" / stale) << "x";
  RunGame();
  EXPECT_FALSE(std::filesystem::exists(dir / stale));
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics" / stale));
}

}  // namespace
