#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using test::TempFolder;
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
