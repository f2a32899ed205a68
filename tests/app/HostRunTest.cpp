#include "app/Host.h"
#include "engine/core/Json.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdk/Sdks.h"
#include "services/SystemService.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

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

}  // namespace
