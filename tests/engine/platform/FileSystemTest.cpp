#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolderLock.h"

namespace engine {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using Strings = std::vector<std::string>;

class FileSystemTest : public testing::Test {
 protected:
  FileSystemTest() {
    Log::SetMainThread();
    Log::SetStderrEnabled(false);
  }
  ~FileSystemTest() override { Log::SetStderrEnabled(true); }

  TempFolder folder;
  LogCapture log;
};

TEST_F(FileSystemTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
  const std::string path = folder / "Level3.json";
  ASSERT_TRUE(FileSystem::WriteTextAtomic(path, std::string(100000, 'a')));
  ASSERT_TRUE(FileSystem::WriteTextAtomic(path, "short"));
  std::string text;
  ASSERT_TRUE(FileSystem::ReadText(path, text));
  EXPECT_EQ(text, "short");
  EXPECT_EQ(folder.List(), Strings{"Level3.json"});

  // A write that cannot happen leaves the old file and nothing else.
  ASSERT_TRUE(FileSystem::CreateDirectories(folder / "occupied"));
  EXPECT_FALSE(FileSystem::WriteTextAtomic(folder / "occupied", "x"));
  EXPECT_FALSE(FileSystem::WriteTextAtomic(folder / "missing/file.json", "x"));
  EXPECT_TRUE(log.Contains(LogType::Error, folder / "occupied"));
  EXPECT_TRUE(log.Contains(LogType::Error, folder / "missing/file.json"));
  EXPECT_EQ(folder.List(), (Strings{"Level3.json", "occupied"}));
}

// Whatever sits where a file is expected: only a regular file within the limit is read; a FIFO
// without a writer does not stall the reader and a device is not read at all.
TEST_F(FileSystemTest, OnlyRegularFilesWithinTheLimitAreRead) {
  using Status = FileSystem::ReadStatus;
  WriteBytes(folder / "small.json", "{\"a\":1}");
  WriteBytes(folder / "large.json", std::string(5000, 'x'));
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
  std::filesystem::create_symlink(folder / "small.json", folder / "link.json");
  struct Case {
    std::string name;
    Status status;
    std::string text;
  } cases[] = {
      {"small.json", Status::Ok, "{\"a\":1}"}, {"link.json", Status::Ok, "{\"a\":1}"},
      {"large.json", Status::TooLarge, ""},      {"fifo.json", Status::NotRegular, ""},
      {"zero.json", Status::NotRegular, ""},     {"absent.json", Status::Missing, ""},
      {std::string(300, 'n'), Status::Failed, ""},
  };
  for (const auto& c : cases) {
    std::string out = "stale", error;
    EXPECT_EQ(FileSystem::ReadRegularFile(folder / c.name, 4096, out, error), c.status) << c.name.substr(0, 20);
    EXPECT_EQ(out, c.text) << c.name.substr(0, 20);
    EXPECT_EQ(error.empty(), c.status == Status::Ok) << c.name.substr(0, 20);
  }
  std::string text;
  EXPECT_FALSE(FileSystem::ReadText(folder / "fifo.json", text));
  EXPECT_TRUE(log.Contains(LogType::Error, folder / "fifo.json"));
  EXPECT_FALSE(FileSystem::Exists(folder / std::string(300, 'n')));
  EXPECT_FALSE(FileSystem::IsRegularFile(folder / std::string(300, 'n')));
}

// The atomic writer renames over its target, so a target that is not a regular file would be
// replaced: a device node run as root became a plain file. It is refused and left as it was; a
// link to a regular file keeps being a link, and the file it names gets the text.
TEST_F(FileSystemTest, AtomicWriteRefusesTargetsThatAreNotRegularFiles) {
  const std::string fifo = folder / "report.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(FileSystem::WriteTextAtomic(fifo, "{}"));
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(log.Contains(LogType::Error, fifo));

  WriteBytes(folder / "real.json", "old");
  std::filesystem::create_symlink(folder / "real.json", folder / "link.json");
  ASSERT_TRUE(FileSystem::WriteTextAtomic(folder / "link.json", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.json"));
  EXPECT_EQ(ReadBytes(folder / "real.json"), "new");
  EXPECT_EQ(folder.List(), (Strings{"link.json", "real.json", "report.json"}));
}

// A process killed between writing its temporary file and renaming it leaves the file behind;
// the next start removes such files, and only those of processes that no longer run.
TEST_F(FileSystemTest, TemporaryFilesOfInterruptedWritesAreRemoved) {
  ASSERT_TRUE(FileSystem::CreateDirectories(folder / "analytics"));
  ::setenv("JETFLIGHT_KILL_POINT", "atomic-write:1", 1);
  EXPECT_EQ(test::RunProcess({PLATFORM_CHILD, "atomic-write", folder / "Level1.json"}), -1);  // killed
  EXPECT_EQ(test::RunProcess({PLATFORM_CHILD, "atomic-write", folder / "analytics/install.json"}), -1);
  ::unsetenv("JETFLIGHT_KILL_POINT");
  Strings left = folder.List();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(left[0].starts_with(".Level1.json.tmp-")) << left[0];
  const std::string live = ".ghost.json.tmp-" + std::to_string(::getpid()) + "-0";
  WriteBytes(folder / live, "being written");
  WriteBytes(folder / ".hidden.tmp-notapid-0", "not ours");

  EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(folder.Path()), 2);
  EXPECT_EQ(folder.List(), (Strings{live, ".hidden.tmp-notapid-0", "analytics"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "analytics"));
}

TEST_F(FileSystemTest, ADataFolderIsLockedByOneProcessAtATime) {
  using Result = DataFolderLock::Result;
  std::unique_ptr<DataFolderLock> first, second;
  std::string why;
  ASSERT_EQ(DataFolderLock::Acquire(folder.Path(), first, why), Result::Acquired);
  EXPECT_EQ(DataFolderLock::Acquire(folder.Path(), second, why), Result::HeldByOther);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(why.find(std::to_string(::getpid())), std::string::npos) << why;
  first.reset();
  EXPECT_EQ(DataFolderLock::Acquire(folder.Path(), second, why), Result::Acquired);
  EXPECT_EQ(DataFolderLock::Acquire(folder / "missing/deeper", first, why), Result::Unavailable);
}

TEST_F(FileSystemTest, ReadingAMissingFileIsQuietAndAnUnreadableOneIsReported) {
  std::string text = "stale";
  EXPECT_FALSE(FileSystem::ReadText(folder / "absent.json", text));
  EXPECT_FALSE(FileSystem::ReadText(folder / "absent/deeper.json", text));
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_FALSE(FileSystem::ReadText(folder.Path(), text));
  EXPECT_TRUE(log.Contains(LogType::Error, folder.Path()));
}

TEST_F(FileSystemTest, BackgroundWritesEndWithTheLastTextOfEachFile) {
  for (int i = 0; i < 200; ++i) {
    FileSystem::WriteTextInBackground(folder / "ghost.json", "run " + std::to_string(i));
    if (i % 50 == 0) FileSystem::WriteTextInBackground(folder / ("other" + std::to_string(i)), std::to_string(i));
  }
  FileSystem::WaitForBackgroundWrites();
  std::string text;
  ASSERT_TRUE(FileSystem::ReadText(folder / "ghost.json", text));
  EXPECT_EQ(text, "run 199");
  ASSERT_TRUE(FileSystem::ReadText(folder / "other150", text));
  EXPECT_EQ(text, "150");
  EXPECT_EQ(folder.List(), (Strings{"ghost.json", "other0", "other100", "other150", "other50"}));
}

TEST_F(FileSystemTest, BackgroundWriteErrorsReachTheLog) {
  FileSystem::WriteTextInBackground(folder / "missing/ghost.json", "x");
  FileSystem::WaitForBackgroundWrites();
  Log::DeliverQueued();  // logged on the worker thread
  EXPECT_TRUE(log.Contains(LogType::Error, folder / "missing/ghost.json"));
}

// Writes queued just before main returns are on disk afterwards.
TEST_F(FileSystemTest, QueuedBackgroundWritesFinishAtExit) {
  ASSERT_EQ(test::RunProcess({PLATFORM_CHILD, "background-exit", folder.Path()}), 0);
  std::string text;
  ASSERT_TRUE(FileSystem::ReadText(folder / "last.json", text));
  EXPECT_EQ(text, "19");
  EXPECT_EQ(folder.List().size(), 21u);
}

TEST_F(FileSystemTest, DirectoryCreationTimeIsWhenTheFolderWasMade) {
  using namespace std::chrono;
  auto before = system_clock::now();
  ASSERT_TRUE(FileSystem::CreateDirectories(folder / "a/b"));
  auto after = system_clock::now();
  auto created = FileSystem::DirectoryCreationTime(folder / "a/b");
  ASSERT_TRUE(created.has_value());
  // File-system clocks tick coarsely; a unit mistake would be off by years.
  EXPECT_GT(*created, before - 2s);
  EXPECT_LT(*created, after + 2s);

  EXPECT_FALSE(FileSystem::DirectoryCreationTime(folder / "absent").has_value());
  test::WriteBytes(folder / "file", "x");
  EXPECT_FALSE(FileSystem::DirectoryCreationTime(folder / "file").has_value());
}

TEST(FileSystem, Join) {
  struct Case {
    const char *a, *b, *joined;
  };
  for (auto c : {Case{"/data", "Level1.json", "/data/Level1.json"}, Case{"/data/", "x", "/data/x"},
                 Case{"", "x", "x"}, Case{"/data", "/abs/x", "/abs/x"}, Case{"rel", "a/b", "rel/a/b"}})
    EXPECT_EQ(FileSystem::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace engine
