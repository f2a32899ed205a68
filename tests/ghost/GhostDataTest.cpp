/*
 * Covers how ghost records are saved, loaded and bounded, which files are refused, and which runs
 * the next-ghost list keeps. The file tests point the persistent data path at a folder of their
 * own; Save writes there in the background, so they wait for the writes before reading. Broken
 * files are written by hand and must load as null with one logged error. The list tests work in
 * memory only.
 */
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "ghost/GhostData.h"
#include "ghost/GhostFile.h"
#include "ghost/NextGhostList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using engine::FileSystem;

// Gives each test an empty folder named after it. Errors are provoked on purpose here, so log
// output to stderr is off during a test; the switch is global and TearDown has to turn it back on.
class GhostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("jetflight-ghost-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run may have left behind if it ended before TearDown.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override {
    engine::Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(FileSystem::WriteTextAtomic((dir / name).string(), text));
  }
  std::filesystem::path dir;
};

// The chest's z is the distance that BestZ follows, so chestZ decides how far the run got.
GhostDataJetpack::HistoryFrame Frame(float time, float chestZ) {
  GhostDataJetpack::HistoryFrame f;
  f.Time = time;
  f.Chest.Position = {0, 1, chestZ};
  f.Head.Rotation = engine::Euler(0, 90, 0);
  f.BurnerSizeL = 0.5f;
  return f;
}

std::string Saved(const std::filesystem::path& file) {
  // Without this wait the read could come before the save has reached the disk.
  FileSystem::WaitForBackgroundWrites();
  std::string text;
  EXPECT_TRUE(FileSystem::ReadText(file.string(), text));
  return text;
}

// The chest goes to 3 and back to 2, so a BestZ of 3 proves that the maximum is kept and not the
// last value. The uneven angles give floats that expose any rounding, and the break info is there
// to show that a save leaves it out.
GhostDataJetpack TwoFrames() {
  GhostDataJetpack g;
  g.AddFrame(Frame(0.1f, 3));
  g.AddFrame(Frame(0.2f, 2));
  g.History[1].RightHand.Rotation = engine::Euler(12.345f, -67.5f, 0.001f);
  g.ClearTime = 12.3f;
  g.BreakInfo = GhostData::ObjectBreakInfo{4, 1.5f, {}, {}, 0};
  return g;
}

TEST_F(GhostFiles, SaveWritesTheCompactFormAndLoadReadsEveryBitBack) {
  GhostDataJetpack g = TwoFrames();
  g.Save("Level7");
  const std::string text = Saved(dir / "Level7.json");
  // rfind with position 0 matches only at the very start, so this compares the beginning of the
  // text.
  EXPECT_EQ(text.rfind(R"({"Version":2,"Skin":1,"BestZ":3.0,"ClearTime":12.3,"Frames":2,"History":")", 0), 0u) << text;
  EXPECT_EQ(text.find("BreakInfo"), std::string::npos);

  auto loaded = std::dynamic_pointer_cast<GhostDataJetpack>(GhostData::Load("Level7"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Skin, GhostData::SkinType::Jetpack);
  EXPECT_FLOAT_EQ(loaded->ClearTime, 12.3f);
  ASSERT_EQ(loaded->History.size(), 2u);
  EXPECT_FALSE(loaded->BreakInfo);
  EXPECT_EQ(loaded->ToJsonText(), g.ToJsonText());  // shortest round-trip text: the same floats
}

// Version 1 makes ToJsonText write the frames as plain objects, and the loader has to accept that
// form as well.
TEST_F(GhostFiles, TheObjectFormThatEarlierBuildsWroteStillLoads) {
  GhostDataJetpack g = TwoFrames();
  g.Version = 1;
  const std::string text = g.ToJsonText();
  ASSERT_EQ(text.rfind(R"({"Version":1,"Skin":0,"BestZ":3.0,"ClearTime":12.3,"History":[{"Head":)", 0), 0u) << text;
  Write("Level3.json", text);
  auto loaded = std::dynamic_pointer_cast<GhostDataJetpack>(GhostData::Load("Level3"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Skin, GhostData::SkinType::Jetpack);
  // Loading turned the file's skin 0 into Jetpack. Setting it back lets the whole text be compared
  // with the original.
  loaded->Skin = GhostData::SkinType::None;
  EXPECT_EQ(loaded->ToJsonText(), text);
}

TEST_F(GhostFiles, TheRecordIsBoundedAndABoundedRecordStillLoads) {
  GhostDataJetpack g;
  for (int i = 0; i < GhostDataJetpack::kMaxFrames; ++i) ASSERT_TRUE(g.AddFrame(Frame(0.1f * (i + 1), 1)));
  // The time is later than every stored frame, so the refusal can only come from the full record.
  // The refused frame must not raise BestZ to 99 either.
  EXPECT_FALSE(g.AddFrame(Frame(1e6f, 99)));
  EXPECT_EQ(g.History.size(), static_cast<size_t>(GhostDataJetpack::kMaxFrames));
  EXPECT_FLOAT_EQ(g.BestZ, 1);
  g.Save("Long");
  FileSystem::WaitForBackgroundWrites();
  auto loaded = std::dynamic_pointer_cast<GhostDataJetpack>(GhostData::Load("Long"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->History.size(), g.History.size());
}

// A compact file whose frames are these, written without the checks of a save.
std::string CompactText(std::vector<GhostDataJetpack::HistoryFrame> frames) {
  GhostData head;
  head.Skin = GhostData::SkinType::Jetpack;
  return GhostFile::Encode(head, frames);
}

// Changes the first match only. A missing pattern fails the test; otherwise a change of format
// would leave the text intact and the broken case would quietly test a good file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Each case spoils a single thing in an otherwise good file where it can, so the logged reason
// shows which check caught it. For example, 1e39 is a valid JSON number but exceeds the largest
// float, about 3.4e38.
TEST_F(GhostFiles, EveryBrokenFileGivesOneLineNamingItAndNoGhost) {
  GhostDataJetpack good = TwoFrames();
  good.Version = 1;
  const std::string objectForm = good.ToJsonText();
  const std::string compact = CompactText(good.History);
  auto nan = good.History;
  nan[1].LeftLeg.Position.y = std::numeric_limits<float>::quiet_NaN();
  auto backwards = good.History;
  backwards[1].Time = backwards[0].Time;
  auto early = good.History;
  early[0].Time = -0.1f;
  std::vector<GhostDataJetpack::HistoryFrame> tooMany(GhostDataJetpack::kMaxFrames + 1);
  // Rising times keep the order check satisfied, leaving the count of 6001 as the only fault.
  for (size_t i = 0; i < tooMany.size(); ++i) tooMany[i].Time = 0.1f * static_cast<float>(i + 1);

  struct Case {
    const char* name;
    std::string text;
    const char* logged;
  } cases[] = {
      {"CutShort", compact.substr(0, compact.size() / 2), "line 1"},
      {"CutShortObject", objectForm.substr(0, objectForm.size() - 3), "line 1"},
      {"Empty", "", "line 1"},
      {"NotJson", "\x89PNG\r\n", "line 1"},
      {"UnknownVersion", Replace(compact, "\"Version\":2", "\"Version\":3"), "unknown version 3"},
      {"NoVersion", Replace(objectForm, "\"Version\":1,", ""), "unknown version 0"},
      {"WrongKind", R"({"Version":"one"})", "Version"},
      {"SkinSix", R"({"Version":1,"Skin":6,"History":[]})", "Unknown skin type."},
      {"SkinTwelve", R"({"Version":1,"Skin":12})", "Unknown skin type."},
      {"NullNumber", Replace(objectForm, "\"BestZ\":3.0", "\"BestZ\":null"), "BestZ"},
      {"Overflow", Replace(objectForm, "\"ClearTime\":12.3", "\"ClearTime\":1e39"), "out of range"},
      {"NaNInAFrame", CompactText(nan), "frame 1 holds a number that is not finite"},
      {"SameTimeTwice", CompactText(backwards), "frame 1 has time 0.1, not after"},
      {"SameTimeTwiceObject", Replace(objectForm, "\"Time\":0.2", "\"Time\":0.1"), "not after"},
      {"BeforeTheStart", CompactText(early), "below 0"},
      {"TooManyFrames", CompactText(tooMany), "frame count 6001"},
      {"CountDisagrees", Replace(compact, "\"Frames\":2", "\"Frames\":1"), "not the 1 frames"},
      {"NotBase64", Replace(compact, "\"History\":\"", "\"History\":\"*"), "base64"},
  };
  // The capture lives for one load, so the count of one covers that load alone. The message must
  // hold the full path as well as the reason, so that a player's log tells which file to look at.
  auto expectOneLine = [&](const std::string& name, const std::string& logged) {
    engine::LogCapture log;
    EXPECT_EQ(GhostData::Load(name), nullptr) << name;
    ASSERT_EQ(log.Entries().size(), 1u) << name;
    const std::string& line = log.Entries()[0].message;
    EXPECT_EQ(log.Entries()[0].type, engine::LogType::Error) << name;
    EXPECT_NE(line.find((dir / (name + ".json")).string()), std::string::npos) << line;
    EXPECT_NE(line.find(logged), std::string::npos) << name << ": " << line;
  };
  for (const auto& c : cases) {
    Write(std::string(c.name) + ".json", c.text);
    expectOneLine(c.name, c.logged);
  }

  // Not regular files: a pipe would block the start, a folder or a device never ends.
  ASSERT_EQ(::mkfifo((dir / "Pipe.json").c_str(), 0600), 0);
  expectOneLine("Pipe", "FIFO");
  std::filesystem::create_directory(dir / "Folder.json");
  expectOneLine("Folder", "folder");
  // The link itself is harmless; the check has to follow it and judge the device behind it.
  std::filesystem::create_symlink("/dev/zero", dir / "Zeros.json");
  expectOneLine("Zeros", "device");
  {
    // The temporary stream closes at the end of this statement, before the resize. Growing the
    // file that way avoids writing the bytes one by one.
    std::ofstream(dir / "Huge.json").put('{');
    std::filesystem::resize_file(dir / "Huge.json", GhostFile::kMaxFileBytes + 1);
  }
  expectOneLine("Huge", "larger than the limit");

  // A level without a ghost is normal, so a missing file gives null and logs nothing.
  engine::LogCapture quiet;
  EXPECT_EQ(GhostData::Load("NeverPlayed"), nullptr);
  EXPECT_TRUE(quiet.Entries().empty());
}

TEST_F(GhostFiles, SkinZeroReadsAsJetpackAndLevelNamesStayPlain) {
  Write("Old.json", R"({"Version":1,"Skin":0,"History":[]})");
  auto g = GhostData::Load("Old");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Skin, GhostData::SkinType::Jetpack);
  // Names that are empty, hold a slash or step upwards get an empty path, which keeps ghost files
  // inside the data folder.
  for (const char* bad : {"../Level1", "a/b", "..", ""}) EXPECT_EQ(GhostData::GetPath(bad), "") << bad;
  EXPECT_EQ(GhostData::GetPath("Level7"), (dir / "Level7.json").string());
}

// Without a breakId the run has no break info at all, which the list treats differently from a run
// that broke something.
std::shared_ptr<GhostData> Ghost(float bestZ, std::optional<int> breakId = {}, float breakTime = 0) {
  auto g = std::make_shared<GhostDataJetpack>();
  g->BestZ = bestZ;
  if (breakId) g->BreakInfo = GhostData::ObjectBreakInfo{*breakId, breakTime, {}, {}, 0};
  return g;
}

// Keeps the order of the entries, so the tests can also see which slot a new run took.
std::vector<float> BestZs(const NextGhostList& l) {
  std::vector<float> out;
  for (auto& e : l.Entries()) out.push_back(e->BestZ);
  return out;
}

// The list holds three runs. A newcomer takes the slot of the smallest BestZ, and only if it got
// further: 40 replaces 25 in place, while 30 against a smallest of 30 is dropped.
TEST(NextGhostList, KeepsTheFurthestRunsWithoutBreaks) {
  NextGhostList l;
  for (float z : {30.f, 25.f, 50.f}) l.Add(Ghost(z), 1);
  l.Add(Ghost(40), 1);  // replaces the 25
  EXPECT_EQ(BestZs(l), (std::vector<float>{30, 40, 50}));
  l.Add(Ghost(30), 1);  // not further than the smallest: dropped
  EXPECT_EQ(BestZs(l), (std::vector<float>{30, 40, 50}));
}

TEST(NextGhostList, PrefersRunsThatBrokeAnObstacle) {
  NextGhostList l;
  l.Add(Ghost(10, 7, 3.0f), 1);
  l.Add(Ghost(20, 7, 2.0f), 1);  // an earlier break of the same obstacle replaces it
  ASSERT_EQ(l.Entries().size(), 1u);
  EXPECT_FLOAT_EQ(l.Entries()[0]->BestZ, 20);
  l.Add(Ghost(60), 1);
  l.Add(Ghost(5), 1);
  // The break outweighs the distance: this run got only to 1, yet it pushes out the 5.
  l.Add(Ghost(1, 8, 1.0f), 1);  // full: the run without a break with the smallest BestZ goes
  EXPECT_EQ(BestZs(l), (std::vector<float>{20, 60, 1}));
}

TEST(NextGhostList, AmongThreeBreakGhostsTheOldestIsReplacedFromVersionTwo) {
  NextGhostList l;
  for (int i = 0; i < 3; ++i) {
    // Different obstacle ids, so none of the three replaces another as a break of the same
    // obstacle.
    auto g = Ghost(static_cast<float>(i), i, 1.0f);
    g->BreakInfo->RecordCount = i;
    l.Add(g, 2);
  }
  auto fourth = Ghost(9, 42, 1.0f);
  l.Add(fourth, 2);
  // The run with the lowest RecordCount, 0, gives up its slot. The new one is numbered 3, one
  // above the highest, which makes it the youngest for later replacements.
  EXPECT_EQ(BestZs(l), (std::vector<float>{9, 1, 2}));
  EXPECT_EQ(fourth->BreakInfo->RecordCount, 3);

  NextGhostList v1;
  for (int i = 0; i < 3; ++i) v1.Add(Ghost(static_cast<float>(i), i, 1.0f), 1);
  v1.Add(Ghost(99, 42, 1.0f), 1);  // version 1: no break-ghost replacement, and none without a break
  EXPECT_EQ(BestZs(v1), (std::vector<float>{0, 1, 2}));
}

}  // namespace
