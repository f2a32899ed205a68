/*
 * Checks where the persistent data folder ends up for a given override, for a user data variable
 * and with no home at all. Environment and current folder belong to the whole process, so scoped
 * helpers change them and put them back in reverse order of declaration, even when a test returns
 * early.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

using test::TempFolder;

// Sets an environment variable for the scope of a test and restores it afterwards.
class ScopedEnv {
 public:
  // A null value unsets the variable. The name is kept as a pointer and must outlive this object,
  // as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, since changing the variable may invalidate what getenv returned.
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Works in another folder for the scope of a test.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedCwd() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST(DataFolder, OverrideIsCreatedAndMadeAbsolute) {
  TempFolder folder;
  // Declared after the folder, so the process leaves it before the folder object is destroyed.
  ScopedCwd cwd(folder.Path());
  std::string path = ResolvePersistentDataPath("nested/data/");
  EXPECT_EQ(path, folder / "nested/data");
  EXPECT_TRUE(FileSystem::IsDirectory(path));
}

TEST(DataFolder, DefaultIsTheUsersDataFolder) {
  TempFolder folder;
  ScopedEnv xdg("XDG_DATA_HOME", folder.Path().c_str());
  std::string path = ResolvePersistentDataPath("");
  EXPECT_EQ(path, folder / "jetflight");
  EXPECT_TRUE(FileSystem::IsDirectory(path));
}

TEST(DataFolder, WithoutAHomeItFallsBackToTheCurrentFolder) {
  TempFolder folder;
  ScopedCwd cwd(folder.Path());
  // Both variables must be gone for the fallback to be reached.
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  Log::SetMainThread();
  Log::SetStderrEnabled(false);
  LogCapture log;
  EXPECT_EQ(ResolvePersistentDataPath(""), folder.Path());
  EXPECT_TRUE(log.Contains(LogType::Warning, folder.Path()));
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace engine
