/*
 * Checks the text tables that the dump functions build from sampled functions, both as the
 * returned string and as the bytes written to disk. The fixture moves the process into a scratch
 * folder, the tests dump there under relative names and read the result back, and teardown
 * restores the old working directory. Because the working directory belongs to the whole process,
 * these tests cannot run in parallel threads.
 */
#include "engine/core/Log.h"
#include "statistics/Function.h"
#include "statistics/Statistics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Dovra::Statistics {
namespace {

namespace fs = std::filesystem;

// Runs each test inside its own empty working directory, since the dumps write there.
class DumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fs::current_path();
    root = fs::temp_directory_path() /
           ("jetflight-dump-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // The working directory sits one level below root, so "../escape.csv" would land in root,
    // where a test can look for it and TearDown still deletes it.
    fs::create_directories(root / "work");
    fs::current_path(root / "work");
  }
  void TearDown() override {
    // Leave the folder before deleting it, since some platforms refuse to remove a current
    // directory.
    fs::current_path(previous);
    fs::remove_all(root);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path previous;
  fs::path root;
  const Function twice{[](double x) { return 2.0 * x; }, 0.0, false};
  const Function square{[](double x) { return x * x; }, 0.0, false};
};

TEST_F(DumpTest, FunctionsTableGoesToTheNamedFile) {
  const std::string text = Statistics::DumpFunctions(twice, square, 0.0, 1.0, 3, "pair.csv");
  EXPECT_EQ(text, "0, 0, 0\n0.5, 1, 0.25\n1, 2, 1\n");
  EXPECT_EQ(Read("pair.csv"), text);
  EXPECT_FALSE(fs::exists("a.csv"));
  // With a single row only the start is sampled: x = 3 gives 2x = 6 and x * x = 9.
  EXPECT_EQ(Statistics::DumpFunctions(twice, square, 3.0, 9.0, 1, "one.csv"), "3, 6, 9\n");
}

TEST_F(DumpTest, PositiveTableStartsAtEpsilonAndDefaultsToACsv) {
  const std::vector<const IFunction*> funcs{&twice, &square};
  const std::string text = Statistics::DumpPositiveDistributionsToCsv(funcs, 3, 0.5, 0.25);
  EXPECT_EQ(text, "0.25, 0.5, 0.0625\n0.75, 1.5, 0.5625\n1.25, 2.5, 1.5625\n");
  EXPECT_EQ(Read("a.csv"), text);
  // Without functions a row still holds x and its separator.
  EXPECT_EQ(Statistics::DumpPositiveDistributionsToCsv({}, 2, 1.0, 0.0, "none.csv"), "0, \n1, \n");
}

TEST_F(DumpTest, NamesWithAFolderStayInTheWorkingDirectory) {
  fs::create_directories("sub");
  for (const std::string& name :
       std::vector<std::string>{"../escape.csv", "sub/inner.csv", (root / "absolute.csv").string(), "..", "."}) {
    engine::LogCapture log;
    // Removes the file of the previous round, so the read below cannot pass on stale text.
    fs::remove("a.csv");
    const std::string text = Statistics::DumpFunctions(twice, square, 0.0, 1.0, 2, name);
    EXPECT_EQ(Read("a.csv"), text) << name;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"" + name + "\"")) << name;
  }
  EXPECT_FALSE(fs::exists(root / "escape.csv"));
  EXPECT_FALSE(fs::exists("sub/inner.csv"));
  EXPECT_FALSE(fs::exists(root / "absolute.csv"));
}

TEST_F(DumpTest, AnUnwritableFileIsLoggedAndTheTextStillReturned) {
  fs::create_directories("taken.csv");  // a folder where the file should go
  engine::LogCapture log;
  EXPECT_EQ(Statistics::DumpFunctions(twice, square, 0.0, 1.0, 2, "taken.csv"), "0, 0, 0\n1, 2, 1\n");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot write taken.csv"));
}

}  // namespace
}  // namespace Dovra::Statistics
