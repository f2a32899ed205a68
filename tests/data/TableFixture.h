#pragma once
// Tables read from a scratch resource root (for broken and unusual tables) or from the shipped
// assets, with the log captured and kept off stderr.

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace data::test {

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMainThread();
    engine::Log::SetStderrEnabled(false);
    engine::Assets::Reset();
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("tables-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    engine::Assets::Reset();
    std::filesystem::remove_all(root_);
    engine::Log::SetStderrEnabled(true);
  }

  void UseShippedAssets() { engine::Assets::SetRoot(JETFLIGHT_ASSETS); }
  // Writes root/resourcePath.json and makes the scratch folder the resource root.
  void Write(const std::string& resourcePath, const std::string& text) {
    auto file = root_ / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    engine::Assets::SetRoot(root_.string());
  }
  void UseScratchRoot() { engine::Assets::SetRoot(root_.string()); }

  engine::LogCapture log;

 private:
  std::filesystem::path root_;
};

}  // namespace data::test
