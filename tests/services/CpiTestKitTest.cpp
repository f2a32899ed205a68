/*
 * Runs the kit from its template and follows it through two phases: while it holds the analytics
 * queue and the attribution wrapper it drives both, and after ReleaseInnerServices it only keeps
 * its stored record. The record of play time and level index lives in the settings and also
 * decides whether a run counts as a first open. The launcher tests check that one kit exists, and
 * a final test takes the whole path through the desktop SDKs to the files they write. Frames made
 * by RunFrames last 0.02 s, which the frame counts below rely on.
 */
#include "services/CpiTestKit.h"

#include "AnalyticsTestFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/TempFolder.h"
#include "services/CpiTestKitLauncher.h"
#include "services/FirebaseWrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace Dovra::HyperCasual {
namespace {

using engine::LogType;
using testing::AnalyticsFixture;
using testing::RecordingFirebase;

class CpiTestKitTest : public AnalyticsFixture {
 protected:
  // The returned kit is not started yet. Its first frame starts it, and so does a call that needs
  // its services or record earlier.
  CpiTestKit* MakeKit() {
    auto kit = engine::Assets::Load<engine::Template>(CpiTestKitLauncher::kTemplatePath);
    EXPECT_TRUE(kit);
    return kit->Instantiate(scene)->GetComponent<CpiTestKit>();
  }
  CpiTestKit::SaveData Stored() {
    CpiTestKit::SaveData data;
    // These values cannot occur in a repaired record, so a field that the parse leaves untouched
    // cannot pass for a stored 0.
    data.totalPlayTime = -1;
    data.levelIndex = -1;
    EXPECT_TRUE(engine::json::FromJson(settings->GetString(CpiTestKit::saveDataSettingsKey), data));
    return data;
  }
  // Takes the services over as the system service does and flushes the queue to a ready wrapper.
  std::vector<std::string> ReleaseAndFlush(CpiTestKit* kit) {
    std::shared_ptr<Analytics> queue;
    engine::Ref<AdjustWrapper> adjust;
    kit->ReleaseInnerServices(queue, adjust);
    EXPECT_TRUE(queue);
    EXPECT_TRUE(adjust);
    queue->SetFirebase(firebase);
    queue->ManualUpdate();
    // Keeping a reference lets a test look at the queue after this helper returns. The returned
    // list is the recorder's whole history, so a test that calls this repeatedly clears it in
    // between.
    released = queue;
    return firebase->events;
  }
  std::shared_ptr<RecordingFirebase> firebase = std::make_shared<RecordingFirebase>();
  std::shared_ptr<Analytics> released;
};

TEST_F(CpiTestKitTest, FirstOpenAndRepairOfTheStoredRecord) {
  // An unreadable record is dropped as a whole: with a play time of the wrong kind, the valid
  // level index 2 is lost too and the run counts as a first open. Negative values are set to 0
  // instead, with one warning for both fields, and the player still counts as a returning one.
  struct Case {
    const char* label;
    const char* stored;  // null: no record
    bool firstOpen;
    double totalPlayTime;
    int levelIndex;
    int errors;
    int warnings;
  } cases[] = {
      {"no record", nullptr, true, 0, 0, 0, 0},
      {"empty text", "", true, 0, 0, 0, 0},
      {"not JSON", "{totalPlayTime", true, 0, 0, 1, 0},
      {"wrong kind", R"({"totalPlayTime": "long", "levelIndex": 2})", true, 0, 0, 1, 0},
      {"a good record", R"({"totalPlayTime": 12.5, "levelIndex": 3})", false, 12.5, 3, 0, 0},
      {"negative values", R"({"totalPlayTime": -5, "levelIndex": -2})", false, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    // The record written in the previous round would turn the next case into a later open, so the
    // settings are emptied first.
    settings->DeleteAll();
    firebase->events.clear();
    if (c.stored) settings->SetString(CpiTestKit::saveDataSettingsKey, c.stored);
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture log;
    auto* kit = MakeKit();
    RunFrames(1);
    engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(kit->state(), CpiTestKit::Started) << c.label;
    ASSERT_TRUE(kit->Record()) << c.label;
    // The tolerance allows for the one frame that has already been added to the play time.
    EXPECT_NEAR(kit->Record()->totalPlayTime, c.totalPlayTime, 0.05) << c.label;
    EXPECT_EQ(kit->Record()->levelIndex, c.levelIndex) << c.label;
    EXPECT_EQ(log.Count(LogType::Error), c.errors) << c.label;
    EXPECT_EQ(log.Count(LogType::Warning), c.warnings) << c.label;
    if (c.firstOpen) {
      // The fresh record is written at once, before any level.
      auto stored = Stored();
      EXPECT_EQ(stored.totalPlayTime, 0) << c.label;
      EXPECT_EQ(stored.levelIndex, 0) << c.label;
    }
    auto names = ReleaseAndFlush(kit);
    std::vector<std::string> expected = c.firstOpen ? std::vector<std::string>{"dv_first_open", "dv_session_start"}
                                                    : std::vector<std::string>{"dv_session_start"};
    EXPECT_EQ(names, expected) << c.label;
    // The kit is destroyed so that it cannot write its record into the settings of the next case.
    scene.DestroyImmediate(kit->gameObject());
  }
}

TEST_F(CpiTestKitTest, PlayTimeCountsUnscaledFramesCappedAtTheMaximum) {
  auto* kit = MakeKit();
  RunFrames(1);
  double before = kit->Record()->totalPlayTime;
  // With the fixed frame time off, the lengths passed to RunFrame below take effect.
  engine::Time::SetFixedFrameTime(0);
  // At half speed a scaled count would add only 0.05 s for the first frame, while the test expects
  // the full 0.1 s.
  engine::Time::SetTimeScale(0.5f);
  loop.RunFrame(0.1f);
  loop.RunFrame(5.0f);  // a stall: counted as the maximum frame time only
  engine::Time::SetTimeScale(1);
  EXPECT_NEAR(kit->Record()->totalPlayTime - before, 0.1 + engine::Time::MaximumDeltaTime(), 1e-5);
}

TEST_F(CpiTestKitTest, LevelHooksSendWhileTheKitHoldsTheServicesAndAlwaysSave) {
  auto* kit = MakeKit();
  RunFrames(10);
  kit->OnLevelStart();
  EXPECT_EQ(attributionSdk->Tokens(), std::vector<std::string>{"y3kd7a"});
  kit->OnLevelEnd(/*justLooped=*/true);
  EXPECT_EQ(attributionSdk->Tokens(), (std::vector<std::string>{"y3kd7a", "w8hcqe", "r5bmzu"}));
  // The level end raises the index from 0 to 1 and saves it, but the queued level end event still
  // carries 0, the level that was played, as checked further down.
  EXPECT_EQ(kit->Record()->levelIndex, 1);
  EXPECT_EQ(Stored().levelIndex, 1);
  EXPECT_NEAR(Stored().totalPlayTime, kit->Record()->totalPlayTime, 1e-9);

  // The queued typed level events carry the record's values at the time.
  auto* queue = kit->AnalyticsQueue().get();
  ASSERT_TRUE(queue);
  // Clearing removes the token events sent so far, so that positions 2 and 3 below are the level
  // events behind first open and session start. No user properties are set in this test, as they
  // would come first and shift the positions.
  attributionSdk->events.clear();
  ReleaseAndFlush(kit);
  EXPECT_EQ(firebase->events, (std::vector<std::string>{"dv_first_open", "dv_session_start", "type1", "type2"}));
  const auto& levelStart = attributionSdk->events[2];
  EXPECT_EQ(Callback(levelStart, "event_name"), "level_start");
  EXPECT_EQ(Callback(levelStart, "level_index"), "0");
  EXPECT_EQ(Callback(attributionSdk->events[3], "level_index"), "0");
  EXPECT_NE(Callback(levelStart, "total_play_time"), "<missing>");

  // After the hand-over only the record changes.
  attributionSdk->events.clear();
  kit->OnLevelStart();
  kit->OnLevelEnd(true);
  RunFrames(1600);  // 32 s: the kit no longer drives the engagement timer
  EXPECT_TRUE(attributionSdk->events.empty());
  EXPECT_EQ(released->QueuedCount(), 0u);
  // The second level end still counts and is saved, taking the index from 1 to 2, although the kit
  // can no longer send anything.
  EXPECT_EQ(Stored().levelIndex, 2);
  EXPECT_EQ(kit->state(), CpiTestKit::ServicesReleased);
}

TEST_F(CpiTestKitTest, TheLevelIndexStopsAtItsLargestValue) {
  // 2147483647 is the largest 32-bit int. Adding one would overflow, which is undefined for signed
  // integers in C++, so the index has to stay where it is.
  settings->SetString(CpiTestKit::saveDataSettingsKey, R"({"totalPlayTime": 1, "levelIndex": 2147483647})");
  auto* kit = MakeKit();
  // No frame has run yet, so the hook itself has to get the stored record loaded before it can
  // count and save.
  kit->OnLevelEnd(false);
  EXPECT_EQ(kit->Record()->levelIndex, 2147483647);
  EXPECT_EQ(Stored().levelIndex, 2147483647);
}

TEST_F(CpiTestKitTest, WhileHoldingTheKitDrivesEngagementAndTheQueue) {
  auto* kit = MakeKit();
  RunFrames(1550);  // 31 s
  // 31 s is one full interval of 30 s and a remainder, hence a single engagement event.
  EXPECT_EQ(attributionSdk->Tokens(), std::vector<std::string>{"t2jgkx"});
  kit->AnalyticsQueue()->SetFirebase(firebase);
  // The test does not call ManualUpdate itself: attaching the wrapper and one frame of the kit
  // have to be enough to empty the queue.
  RunFrames(1);
  EXPECT_EQ(firebase->events, (std::vector<std::string>{"dv_first_open", "dv_session_start"}));
}

TEST_F(CpiTestKitTest, ReleaseBeforeTheFirstFrameStartsTheKitFirst) {
  auto* kit = MakeKit();
  EXPECT_EQ(kit->state(), CpiTestKit::NotStarted);
  auto names = ReleaseAndFlush(kit);
  EXPECT_EQ(names, (std::vector<std::string>{"dv_first_open", "dv_session_start"}));
  EXPECT_EQ(kit->state(), CpiTestKit::ServicesReleased);
  // The kit gives up both references on release. If it kept them, it would go on driving services
  // that now have another owner.
  EXPECT_FALSE(kit->AnalyticsQueue());
  EXPECT_FALSE(kit->adjust);
  RunFrames(1);  // its own first frame does not start it again
  EXPECT_EQ(attributionSdk->starts, 1);
}

TEST_F(CpiTestKitTest, PauseResumeAndQuitSaveTheRecord) {
  auto* kit = MakeKit();
  RunFrames(50);
  struct Step {
    const char* label;
    std::function<void()> act;
  } steps[] = {
      {"pause", [&] { scene.BroadcastPause(true); }},
      {"resume", [&] { scene.BroadcastPause(false); }},
      {"quit", [&] { scene.BroadcastQuit(); }},
  };
  for (const auto& s : steps) {
    // Five frames add about 0.1 s of play time, so a step that fails to save leaves a difference
    // far above the tolerance.
    RunFrames(5);
    s.act();
    EXPECT_NEAR(Stored().totalPlayTime, kit->Record()->totalPlayTime, 1e-9) << s.label;
  }
}

TEST_F(CpiTestKitTest, TheLauncherMakesOneKit) {
  scene.CreateObject("Launcher")->AddComponent<CpiTestKitLauncher>();
  RunFrames(1);
  EXPECT_EQ(scene.FindObjectsOfType<CpiTestKit>().size(), 1u);
  // A second launcher has to find the existing kit and leave it running, as a second one would
  // count play time and write the same record twice.
  scene.CreateObject("Launcher2")->AddComponent<CpiTestKitLauncher>();
  RunFrames(1);
  EXPECT_EQ(scene.FindObjectsOfType<CpiTestKit>().size(), 1u);
  EXPECT_EQ(scene.FindObjectOfType<CpiTestKit>()->state(), CpiTestKit::Started);
}

// The whole path on the desktop SDKs, headless, into a temporary data folder.
class CpiTestKitDesktopTest : public AnalyticsFixture {
 protected:
  void SetUp() override {
    // The fixture constructor has already installed the fakes, so they are removed here before the
    // launcher creates anything that would pick them up.
    engine::sdk::Sdks::Reset();  // desktop implementations
    engine::Application::SetPersistentDataPath(dir.Path());
  }
  void TearDown() override {
    // The base teardown goes first, while the data path still points to the temporary folder.
    AnalyticsFixture::TearDown();
    engine::Application::SetPersistentDataPath("");
  }
  std::vector<engine::json::Json> Records(const std::string& name) {
    std::istringstream in(engine::test::ReadBytes(dir / ("analytics/" + name)));
    std::vector<engine::json::Json> out;
    for (std::string line; std::getline(in, line);) out.push_back(*engine::json::Parse(line));
    return out;
  }
  engine::test::TempFolder dir;
};

TEST_F(CpiTestKitDesktopTest, AFirstRunWritesFirstOpenToTheEventsFile) {
  scene.CreateObject("Launcher")->AddComponent<CpiTestKitLauncher>();
  RunFrames(1);
  auto* kit = scene.FindObjectOfType<CpiTestKit>();
  ASSERT_TRUE(kit);
  // This happens before the hand-over, so the kit sends the level start token at once and puts the
  // typed event into the queue.
  kit->OnLevelStart();

  std::shared_ptr<Analytics> queue;
  engine::Ref<AdjustWrapper> adjust;
  kit->ReleaseInnerServices(queue, adjust);
  auto firebase = std::make_shared<FirebaseWrapper>(false);
  queue->SetFirebase(firebase);
  // The check completes on another thread, so the test polls for it. A thousand waits of 5 ms
  // bound this at roughly five seconds, after which the next line fails instead of hanging.
  for (int i = 0; i < 1000 && firebase->Initializing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(firebase->Ready());
  queue->SetUserProperty({{{"test_group_0", "ctrl_1"}}});
  RunFrames(110);  // past the attribution delay
  queue->ManualUpdate();

  auto events = Records("events.jsonl");
  // One user property line and three events: first open, session start and level start. The
  // property leads although it was set last.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["user_property"], "test_group_0");
  EXPECT_EQ(events[1]["event"], "dv_first_open");
  EXPECT_EQ(events[1]["params"][0]["name"], "version");
  EXPECT_EQ(events[1]["params"][0]["string"], engine::Application::Version());
  EXPECT_EQ(events[2]["event"], "dv_session_start");
  EXPECT_EQ(events[3]["event"], "level_start");
  EXPECT_EQ(events[3]["params"][0]["int"], 0);
  EXPECT_TRUE(events[3]["params"][1].contains("double"));

  auto attribution = Records("attribution.jsonl");
  // Only a minimum is checked, because the generic events and the attribution report add further
  // lines after the start and the level token.
  ASSERT_GE(attribution.size(), 3u);
  EXPECT_EQ(attribution[0]["kind"], "start");
  EXPECT_EQ(attribution[1]["token"], "y3kd7a");
  bool sawFirstOpen = false, sawAttribution = false;
  for (auto& r : attribution) {
    // The kind is tested first because records of other kinds need not have callback parameters.
    // The default value covers token events, which carry no "event_name".
    if (r["kind"] == "event" && r["callback_parameters"].value("event_name", "") == "dv_first_open") sawFirstOpen = true;
    if (r["kind"] == "attribution") sawAttribution = true;
  }
  EXPECT_TRUE(sawFirstOpen);
  EXPECT_TRUE(sawAttribution);
  ASSERT_TRUE(adjust);
  // The desktop SDK reports its attribution after a delay, and the frames run above have delivered
  // it to the wrapper.
  ASSERT_TRUE(adjust->Attribution());
  EXPECT_EQ(adjust->Attribution()->Network, "Organic");
}

}  // namespace
}  // namespace Dovra::HyperCasual
