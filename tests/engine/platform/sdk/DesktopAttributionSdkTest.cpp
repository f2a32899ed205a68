#include "engine/platform/sdk/DesktopAttributionSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine::sdk {
namespace {

// One JSON value per line, in the order written; a missing file gives an empty list.
std::vector<json::Json> Records(const std::string& path) {
  std::istringstream in(test::ReadBytes(path));
  std::vector<json::Json> out;
  for (std::string line; std::getline(in, line);) out.push_back(*json::Parse(line));
  return out;
}

class DesktopAttributionSdkTest : public ::testing::Test {
 protected:
  DesktopAttributionSdk::Options Options() {
    DesktopAttributionSdk::Options o;
    o.dataFolder = dir.Path();
    o.clock = [this] { return now; };
    return o;
  }
  AttributionConfig Config() {
    AttributionConfig c;
    c.appToken = "k3mq9wz5rt8h";
    c.needsCost = true;
    c.receiverName = "CpiKit";
    c.attributionChanged = [this](const AttributionRecord& r) { attributions.push_back(r); };
    return c;
  }
  std::string RecordsPath() const { return dir / "analytics/attribution.jsonl"; }

  test::TempFolder dir;
  double now = 100;
  std::vector<AttributionRecord> attributions;
};

TEST_F(DesktopAttributionSdkTest, StartRecordsTheAppTokenMaskedInFileAndLog) {
  DesktopAttributionSdk sdk(Options());
  // Capturing begins before Start, so the messages Start logs are searched for the token too.
  LogCapture log;
  sdk.Start(Config());
  auto records = Records(RecordsPath());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["kind"], "start");
  EXPECT_EQ(records[0]["environment"], "production");
  EXPECT_EQ(records[0]["cost_data"], true);
  EXPECT_EQ(records[0]["adid"], sdk.AdvertisingId());
  EXPECT_EQ(test::ReadBytes(RecordsPath()).find("k3mq9wz5rt8h"), std::string::npos);
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find("k3mq9wz5rt8h"), std::string::npos) << e.message;
}

TEST_F(DesktopAttributionSdkTest, ReportsAnOrganicAttributionOnceAfterTheDelay) {
  DesktopAttributionSdk sdk(Options());
  sdk.DeliverCallbacks();  // not started: nothing
  sdk.Start(Config());
  struct Step {
    double at;
    // Total number of attributions expected so far, not the number delivered by this step.
    size_t delivered;
  } steps[] = {{100.0, 0}, {101.9, 0}, {102.0, 1}, {150.0, 1}};
  for (const auto& s : steps) {
    now = s.at;
    sdk.DeliverCallbacks();
    EXPECT_EQ(attributions.size(), s.delivered) << "at " << s.at;
  }
  ASSERT_EQ(attributions.size(), 1u);
  EXPECT_EQ(attributions[0].network, "Organic");
  EXPECT_EQ(attributions[0].adid, sdk.AdvertisingId());
  // The configuration asks for cost data, but an organic install has none, so the amount stays
  // unset rather than zero.
  EXPECT_FALSE(attributions[0].costAmount.has_value());
  EXPECT_EQ(Records(RecordsPath()).back()["kind"], "attribution");
}

TEST_F(DesktopAttributionSdkTest, RecordsEventsRevenueAndChecks) {
  DesktopAttributionSdk sdk(Options());
  sdk.Start(Config());
  sdk.TrackEvent({"w8hcqe", std::nullopt, "", {}});
  sdk.TrackEvent({"", std::nullopt, "", {{"event_name", "dv_get_coin"}, {"adid", sdk.AdvertisingId()}}});
  sdk.TrackEvent({"", 1.99, "JPY", {}});
  sdk.TrackAdRevenue({"applovin_max_sdk", 0.0125, "USD", "ExampleNetwork", "a41b0c82e9d5f6a7", "interstitial"});
  sdk.CheckForNewAttStatus();

  auto r = Records(RecordsPath());
  // The start record comes first, followed by one record for each of the five calls. No
  // attribution is mixed in, because DeliverCallbacks is not called here.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1]["token"], "w8hcqe");
  // Revenue that was not given is left out of the record, whereas an empty token is written as
  // null.
  EXPECT_FALSE(r[1].contains("revenue"));
  EXPECT_TRUE(r[2]["token"].is_null());
  EXPECT_EQ(r[2]["callback_parameters"]["event_name"], "dv_get_coin");
  EXPECT_EQ(r[3]["revenue"], 1.99);
  EXPECT_EQ(r[3]["currency"], "JPY");
  EXPECT_EQ(r[4]["kind"], "ad_revenue");
  EXPECT_EQ(r[4]["source"], "applovin_max_sdk");
  EXPECT_EQ(r[4]["placement"], "interstitial");
  EXPECT_EQ(r[5]["kind"], "att_status_check");
}

TEST_F(DesktopAttributionSdkTest, CallsBeforeStartAreDropped) {
  DesktopAttributionSdk sdk(Options());
  Log::SetStderrEnabled(false);
  sdk.TrackEvent({"w8hcqe", std::nullopt, "", {}});
  sdk.TrackAdRevenue({});
  Log::SetStderrEnabled(true);
  EXPECT_FALSE(sdk.Started());
  EXPECT_EQ(sdk.AdvertisingId(), "");
  // ReadBytes gives an empty string for a missing file, so this holds whether or not the file was
  // created.
  EXPECT_FALSE(test::ReadBytes(RecordsPath()).size());
}

TEST_F(DesktopAttributionSdkTest, TheInstallKeepsItsIdAndIsAttributedOnceAcrossRuns) {
  auto run = [&] {
    DesktopAttributionSdk sdk(Options());
    sdk.Start(Config());
    now += 5;
    sdk.DeliverCallbacks();
    return sdk.AdvertisingId();
  };
  std::string first = run();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(attributions.size(), 1u);
  EXPECT_EQ(run(), first);
  EXPECT_EQ(attributions.size(), 1u) << "a later run of the same install reports nothing";
}

TEST_F(DesktopAttributionSdkTest, ABrokenInstallFileMakesANewInstall) {
  // Three kinds of damage: text that is not JSON, an id of the wrong length, and an id of the
  // wrong type. The second also claims that the attribution was already reported, which must be
  // discarded together with the id, or the new install would never be attributed.
  const char* broken[] = {"not json", R"({"adid": "short", "attributionReported": true})", R"({"adid": 5})"};
  for (const char* text : broken) {
    // Without this wait a pending write could replace the broken text placed below.
    FileSystem::WaitForBackgroundWrites();  // the previous run's record lands first, as at its exit
    // Needed in the first round, when no run has made the folder yet and WriteBytes does not
    // create it.
    FileSystem::CreateDirectories(dir / "analytics");
    test::WriteBytes(dir / "analytics/attribution_install.json", text);
    attributions.clear();
    Log::SetStderrEnabled(false);
    LogCapture log;
    DesktopAttributionSdk sdk(Options());
    sdk.Start(Config());
    now += 5;
    sdk.DeliverCallbacks();
    Log::SetStderrEnabled(true);
    EXPECT_EQ(sdk.AdvertisingId().size(), 32u) << text;
    EXPECT_EQ(attributions.size(), 1u) << text;
    EXPECT_TRUE(log.Contains(LogType::Warning, "attribution_install.json")) << text;
  }
}

// With no folder there is no record file, yet the id and the single attribution work as usual for
// as long as the object lives.
TEST_F(DesktopAttributionSdkTest, WithoutADataFolderEverythingLastsForTheRun) {
  auto options = Options();
  options.dataFolder.clear();
  Log::SetStderrEnabled(false);
  DesktopAttributionSdk sdk(options);
  sdk.Start(Config());
  Log::SetStderrEnabled(true);
  now += 5;
  sdk.DeliverCallbacks();
  EXPECT_EQ(sdk.AdvertisingId().size(), 32u);
  EXPECT_EQ(attributions.size(), 1u);
  EXPECT_EQ(sdk.RecordsPath(), "");
}

}  // namespace
}  // namespace engine::sdk
