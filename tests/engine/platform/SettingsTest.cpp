#include "engine/platform/Settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class SettingsTest : public testing::Test {
 protected:
  SettingsTest() {
    Log::SetMainThread();
    Log::SetStderrEnabled(false);
  }
  ~SettingsTest() override { Log::SetStderrEnabled(true); }

  std::unique_ptr<Settings> Reopen() { return Settings::Open(dbPath); }

  TempFolder folder;
  std::string dbPath = folder / Settings::kFileName;
  LogCapture log;
};

TEST_F(SettingsTest, ChangesSurviveCloseAndReopen) {
  {
    auto s = Reopen();
    ASSERT_TRUE(s->IsPersistent());
    s->SetInt("levelIndex", 7);
    s->SetString("save", "{\"coins\":12}");
    s->SetInt("gone", 1);
    EXPECT_TRUE(s->Flush());
    s->DeleteKey("gone");
    s->SetInt("levelIndex", 8);  // not flushed: closing flushes it
  }
  {
    auto s = Reopen();
    EXPECT_EQ(s->GetInt("levelIndex"), 8);
    EXPECT_EQ(s->GetString("save"), "{\"coins\":12}");
    EXPECT_FALSE(s->HasKey("gone"));
    s->DeleteAll();
    s->SetInt("afterClear", 3);
  }
  auto s = Reopen();
  EXPECT_FALSE(s->HasKey("levelIndex"));
  EXPECT_FALSE(s->HasKey("save"));
  EXPECT_EQ(s->GetInt("afterClear"), 3);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// A process that dies right after Flush (no destructor, no checkpoint) must not lose what it flushed,
// durably or only committed.
TEST_F(SettingsTest, FlushedValuesSurviveAProcessThatDies) {
  ASSERT_EQ(test::RunProcess({PLATFORM_CHILD, "settings-die", dbPath}), 0);
  auto s = Reopen();
  EXPECT_EQ(s->GetInt("flushed", -1), 1);
  EXPECT_EQ(s->GetInt("committed", -1), 3);
  EXPECT_EQ(s->GetInt("soon", -1), 4);
  EXPECT_FALSE(s->HasKey("unflushed"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(SettingsTest, AFlushSyncedInTheBackgroundIsReadBackAfterWaitingForIt) {
  {
    auto s = Reopen();
    for (int i = 0; i < 50; ++i) {
      s->SetInt("coins", i);
      ASSERT_TRUE(s->Flush(Settings::FlushMode::DurableSoon));
    }
    s->WaitForSync();
    s->SetInt("coins", 99);
    ASSERT_TRUE(s->Flush(Settings::FlushMode::DurableSoon));
  }  // closing waits for the last sync
  EXPECT_EQ(Reopen()->GetInt("coins"), 99);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(SettingsTest, AKeyHoldsOneTypeAtATime) {
  auto s = Reopen();
  s->SetString("k", "text");
  EXPECT_EQ(s->GetInt("k", -5), -5);
  EXPECT_TRUE(s->HasKey("k"));
  s->SetInt("k", INT_MIN);
  EXPECT_EQ(s->GetString("k", "none"), "none");
  s->SetInt("max", INT_MAX);
  s.reset();

  s = Reopen();
  EXPECT_EQ(s->GetInt("k"), INT_MIN);
  EXPECT_EQ(s->GetInt("max"), INT_MAX);
  EXPECT_EQ(s->GetInt("missing", 42), 42);
  EXPECT_EQ(s->GetString("missing", "fallback"), "fallback");
}

TEST_F(SettingsTest, KeysAndValuesAreStoredLiterally) {
  const std::vector<std::string> texts = {
      "it's",
      "\"quoted\"",
      "'; DROP TABLE settings; --",
      "x') ON CONFLICT DO NOTHING; DELETE FROM settings; --",
      "%s %d ?1 :name @v $v",
      "データを読み込めません\n接続を確認してください",
      std::string("nul\0inside", 10),
      "",
  };
  {
    auto s = Reopen();
    for (size_t i = 0; i < texts.size(); ++i) {
      s->SetString(texts[i], texts[(i + 1) % texts.size()]);
      s->SetInt("n" + texts[i], static_cast<int>(i));
    }
  }
  auto s = Reopen();
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(s->GetString(texts[i], "missing"), texts[(i + 1) % texts.size()]) << "key " << texts[i];
    EXPECT_EQ(s->GetInt("n" + texts[i], -1), static_cast<int>(i)) << "key n" << texts[i];
  }
}

std::string ForeignDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadBytes(path);
}

struct BrokenCase {
  const char* name;
  std::string (*make)(const std::string& path);
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class SettingsBrokenFileTest : public SettingsTest, public testing::WithParamInterface<BrokenCase> {};

// The broken file is kept byte for byte under a new name, the error names it, and a fresh file
// takes its place and keeps what is written to it.
TEST_P(SettingsBrokenFileTest, IsMovedAsideAndAFreshOneWorks) {
  const std::string bytes = GetParam().make(dbPath);
  WriteBytes(dbPath + "-wal", "stale log");

  {
    auto s = Reopen();
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_FALSE(s->HasKey("levelIndex"));
    s->SetInt("levelIndex", 4);
    EXPECT_TRUE(s->Flush());
  }
  EXPECT_TRUE(log.Contains(LogType::Error, dbPath)) << GetParam().name;

  std::string aside;
  for (const auto& name : folder.List())
    if (name.starts_with("settings.sqlite3.corrupt-") && name.ends_with("Z")) aside = folder / name;
  ASSERT_FALSE(aside.empty()) << "nothing moved aside; folder holds " << testing::PrintToString(folder.List());
  EXPECT_TRUE(ReadBytes(aside) == bytes) << "the moved file differs from the broken one";
  EXPECT_EQ(ReadBytes(aside + "-wal"), "stale log");
  EXPECT_TRUE(log.Contains(LogType::Error, aside));

  log.Clear();
  EXPECT_EQ(Reopen()->GetInt("levelIndex"), 4);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBrokenFileTest,
    testing::Values(
        BrokenCase{"garbage",
                   [](const std::string& path) {
                     std::string bytes(3000, '\0');
                     for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
                     WriteBytes(path, bytes);
                     return bytes;
                   }},
        BrokenCase{"truncated",
                   [](const std::string& path) {
                     ForeignDatabase(path, "CREATE TABLE t (x); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                                           "SELECT i + 1 FROM c WHERE i < 2000) INSERT INTO t SELECT "
                                           "randomblob(100) FROM c;");
                     std::string half = ReadBytes(path).substr(0, 100 * 1024);
                     WriteBytes(path, half);
                     return half;
                   }}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// A file that is a sound database of another program or of a later version says nothing bad about
// its data: it is left exactly as it is, and the session keeps its settings in memory.
TEST_F(SettingsTest, AGoodFileOfAnotherSchemaIsLeftAlone) {
  for (const char* sql : {"CREATE TABLE scores (player TEXT, points INTEGER);",
                          "CREATE TABLE settings (key TEXT PRIMARY KEY, value); PRAGMA user_version = 9;"}) {
    SCOPED_TRACE(sql);
    std::filesystem::remove(dbPath);
    const std::string bytes = ForeignDatabase(dbPath, sql);
    log.Clear();
    {
      auto s = Reopen();
      EXPECT_FALSE(s->IsPersistent());
      s->SetInt("levelIndex", 4);
      EXPECT_FALSE(s->Flush());
    }
    EXPECT_TRUE(log.Contains(LogType::Error, dbPath));
    EXPECT_TRUE(ReadBytes(dbPath) == bytes);
    for (const auto& name : folder.List()) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
  }
}

// The file's values, written by a real session.
void WriteProgress(const std::string& dbPath) {
  auto s = Settings::Open(dbPath);
  s->SetInt("levelIndex", 12);
  s->SetString("save", "{\"coins\":340}");
}

void ExpectNothingMovedAside(const TempFolder& folder) {
  for (const auto& name : folder.List()) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

// Passing reasons that today's player must not pay for with his progress: the file stays where
// it is, untouched, and the next session that can open it finds everything.
TEST_F(SettingsTest, AFileThatCannotBeOpenedForAPassingReasonIsLeftAlone) {
  WriteProgress(dbPath);
  const std::string bytes = ReadBytes(dbPath);
  // No file handle left for SQLite to open the file with.
  EXPECT_EQ(test::RunProcess({PLATFORM_CHILD, "settings-no-files", dbPath}), 11);
  EXPECT_TRUE(ReadBytes(dbPath) == bytes);
  ExpectNothingMovedAside(folder);
  auto s = Reopen();
  EXPECT_TRUE(s->IsPersistent());
  EXPECT_EQ(s->GetInt("levelIndex"), 12);
}

TEST_F(SettingsTest, AReadOnlyFileIsReadAndNothingIsSaved) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  WriteProgress(dbPath);
  const std::string bytes = ReadBytes(dbPath);
  ::chmod(dbPath.c_str(), 0444);
  {
    auto s = Reopen();
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(s->GetInt("levelIndex"), 12);
    EXPECT_EQ(s->GetString("save"), "{\"coins\":340}");
    s->SetInt("levelIndex", 13);
    EXPECT_FALSE(s->Flush());
  }
  EXPECT_TRUE(log.Contains(LogType::Error, dbPath));
  EXPECT_TRUE(ReadBytes(dbPath) == bytes);
  ExpectNothingMovedAside(folder);
}

// A FIFO in place of the file would block SQLite's first read forever, and a device reads as an
// empty database that swallows every write: neither is opened (the child gives up after 20 s).
TEST_F(SettingsTest, SomethingOtherThanAFileIsNeitherOpenedNorMoved) {
  ASSERT_EQ(::mkfifo(dbPath.c_str(), 0644), 0);
  EXPECT_EQ(test::RunProcess({PLATFORM_CHILD, "settings-open", dbPath}), 11);
  EXPECT_EQ(folder.List(), std::vector<std::string>{Settings::kFileName});
  std::filesystem::remove(dbPath);
  std::filesystem::create_symlink("/dev/zero", dbPath);
  EXPECT_EQ(test::RunProcess({PLATFORM_CHILD, "settings-open", dbPath}), 11);
  EXPECT_TRUE(std::filesystem::is_symlink(dbPath));
  ExpectNothingMovedAside(folder);
}

TEST_F(SettingsTest, FallsBackToMemoryWhenNoFileCanBeMade) {
  WriteBytes(folder / "plainFile", "x");
  auto s = Settings::Open(folder / "plainFile/settings.sqlite3");
  EXPECT_FALSE(s->IsPersistent());
  EXPECT_TRUE(log.Contains(LogType::Error, "plainFile/settings.sqlite3"));
  s->SetInt("a", 1);
  EXPECT_EQ(s->GetInt("a"), 1);
  EXPECT_FALSE(s->Flush());  // nothing is durable, and the caller is told so
  EXPECT_EQ(ReadBytes(folder / "plainFile"), "x");
}

TEST_F(SettingsTest, CurrentIsAlwaysUsable) {
  Settings::SetCurrent(nullptr);
  Settings::Current().SetInt("probe", 5);
  EXPECT_EQ(Settings::Current().GetInt("probe"), 5);

  auto mine = Reopen();
  Settings::SetCurrent(mine.get());
  EXPECT_EQ(&Settings::Current(), mine.get());
  mine.reset();  // uninstalls itself
  EXPECT_EQ(Settings::Current().GetInt("probe"), 5);
}

}  // namespace
}  // namespace engine
