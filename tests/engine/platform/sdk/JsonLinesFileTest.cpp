/*
 * Runs JsonLinesFile against real files in a temporary folder and reads the bytes back, then
 * checks MaskSecret on short strings. Records from one small builder go through Append, and the
 * result is split into lines and parsed again. This shows both that the file is whole and which
 * records survived rotation, a failed write or an unfinished tail. Several tests change
 * process-wide state (stderr logging, the file-size limit, a signal handler, the wall clock) and
 * put it back before they end.
 */
#include "engine/platform/sdk/JsonLinesFile.h"
#include "engine/platform/sdk/Secret.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <sstream>

namespace engine::sdk {
namespace {

// Splits on newlines and drops them. An unfinished tail also counts as a line, so a line count
// alone doesn't prove that the last record is complete.
std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(test::ReadBytes(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The 40-character pad gives records with a one-digit n the same length, which lets the rotation
// test count how many fit.
json::Json Record(int n) { return json::Json{{"n", n}, {"pad", std::string(40, 'x')}}; }

TEST(JsonLinesFile, AppendsOneParsableLinePerRecordAndCreatesTheFolder) {
  test::TempFolder dir;
  JsonLinesFile file(dir / "analytics/events.jsonl");
  ASSERT_TRUE(file.Append(Record(1)));
  // The text holds a raw newline and quotes. If the newline were written unescaped, the record
  // would take two lines and the count below would be 3.
  ASSERT_TRUE(file.Append(json::Json{{"text", "行\n\"quoted\""}}));
  auto lines = Lines(dir / "analytics/events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::Parse(lines[0])->at("n"), 1);
  EXPECT_EQ(json::Parse(lines[1])->at("text"), "行\n\"quoted\"");
}

TEST(JsonLinesFile, RotatesAtTheLimitAndKeepsOneOldFile) {
  test::TempFolder dir;
  const std::string path = dir / "events.jsonl";
  const int64_t limit = 200;  // three 56-byte lines fit, the fourth rotates
  {
    JsonLinesFile file(path, limit);
    // With its newline a record takes 57 bytes: three make 171, a fourth would make 228 and pass
    // 200. Records 0-2, 3-5 and 6-8 fill a file in turn, and 9 starts the last one.
    for (int n = 0; n < 10; ++n) ASSERT_TRUE(file.Append(Record(n)));
  }
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"events.1.jsonl", "events.jsonl"}));
  auto current = Lines(path);
  auto old = Lines(dir / "events.1.jsonl");
  EXPECT_LE(test::ReadBytes(path).size(), static_cast<size_t>(limit));
  // The newest records are in the current file, the ones just before in the old one; older are gone.
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(json::Parse(current.back())->at("n"), 9);
  // No record may be lost at the moment of rotation: the old file ends with 8 and the current one
  // starts with 9.
  EXPECT_EQ(json::Parse(old.back())->at("n").get<int>() + 1, json::Parse(current.front())->at("n").get<int>());

  // A new session appends to the file it finds, counting what is already there.
  JsonLinesFile again(path, limit);
  size_t before = current.size();
  ASSERT_TRUE(again.Append(Record(10)));
  // Either outcome is accepted: the record joined the existing lines, or it rotated them away and
  // stands alone. The size check below holds in both cases.
  EXPECT_TRUE(Lines(path).size() == before + 1 || Lines(path).size() == 1);
  EXPECT_LE(test::ReadBytes(path).size(), static_cast<size_t>(limit));
}

// A full disk takes what fits of a line. Here the file-size limit plays the full disk: the write
// stops part way through a record, then space comes back.
TEST(JsonLinesFile, AWriteThatFailsPartWayLeavesOnlyWholeLines) {
  test::TempFolder dir;
  const std::string path = dir / "events.jsonl";
  Log::SetStderrEnabled(false);
  JsonLinesFile file(path);
  ASSERT_TRUE(file.Append(Record(1)));
  const auto whole = static_cast<rlim_t>(test::ReadBytes(path).size());
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that Append can report.
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  // Leaves room for 20 more bytes, less than one record, so the write stops inside it. The hard
  // limit stays as it was, since an unprivileged process could not raise it again.
  rlimit full{whole + 20, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  EXPECT_FALSE(file.Append(Record(2)));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  // Compares raw bytes, because the 20 bytes of a partial record would have to be gone from the
  // file, not merely skipped by a reader.
  EXPECT_EQ(test::ReadBytes(path).size(), whole);

  ASSERT_TRUE(file.Append(Record(3)));
  auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::Parse(lines[1])->at("n"), 3);
  Log::SetStderrEnabled(true);
}

// A line left unfinished by a crash mid-write is cut off when the next session opens the file.
TEST(JsonLinesFile, AnUnfinishedLastLineIsCutOffWhenTheFileOpens) {
  test::TempFolder dir;
  const std::string path = dir / "events.jsonl";
  // Two whole lines and a tail without a newline. Were the tail kept, record 4 would be glued to
  // it and the third line would not parse.
  test::WriteBytes(path, "{\"n\":1}\n{\"n\":2}\n{\"n\":3,\"pa");
  Log::SetStderrEnabled(false);
  JsonLinesFile file(path);
  ASSERT_TRUE(file.Append(Record(4)));
  Log::SetStderrEnabled(true);
  auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& line : lines) EXPECT_TRUE(json::Parse(line).has_value()) << line;
  EXPECT_EQ(json::Parse(lines[2])->at("n"), 4);
}

TEST(JsonLinesFile, UnwritablePlaceLogsOnceAndDropsLaterRecordsQuietly) {
  test::TempFolder dir;
  // A plain file takes the folder's name, so the folder can't be created, whatever rights the test
  // runs with.
  test::WriteBytes(dir / "blocker", "a file where the folder should be");
  Log::SetStderrEnabled(false);
  LogCapture log;
  JsonLinesFile file(dir / "blocker/events.jsonl");
  EXPECT_FALSE(file.Append(Record(1)));
  // Taken after the first failure, so the comparison below shows that the second one adds no
  // error.
  int errors = log.Count(LogType::Error);
  EXPECT_FALSE(file.Append(Record(2)));
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Count(LogType::Error), errors);
  EXPECT_TRUE(log.Contains(LogType::Error, "blocker/events.jsonl"));
}

TEST(JsonLinesFile, RotatedPathInsertsTheNumberBeforeTheExtension) {
  struct Case {
    const char* path;
    const char* rotated;
  } cases[] = {
      {"/data/analytics/events.jsonl", "/data/analytics/events.1.jsonl"},
      {"attribution.jsonl", "attribution.1.jsonl"},
      {"/data/log", "/data/log.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonLinesFile::RotatedPath(c.path), c.rotated) << c.path;
}

TEST(JsonLinesFile, TimestampIsUtcWithMilliseconds) {
  // The clock source is shared by the whole process, so the fixed time has to be replaced again
  // before the test ends.
  Time::SetWallClockSource([] { return Time::WallClock::time_point(std::chrono::milliseconds(1798000200123)); });
  EXPECT_EQ(JsonLinesFile::UtcTimestamp(), "2026-12-23T04:30:00.123Z");
  Time::SetWallClockSource(nullptr);
}

// The prefix appears for 6 and 12 characters but not for 4, where two characters would give away
// half the secret.
TEST(MaskSecret, ShowsOnlyAPrefixAndTheLength) {
  struct Case {
    const char* secret;
    const char* masked;
  } cases[] = {
      {"k3mq9wz5rt8h", "k3…(12)"},
      {"t2jgkx", "t2…(6)"},
      {"abcd", "…(4)"},
      {"", "(empty)"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskSecret(c.secret), c.masked) << c.secret;
}

}  // namespace
}  // namespace engine::sdk
