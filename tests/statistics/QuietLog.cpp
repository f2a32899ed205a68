// The toolkit logs every fit step; keep the test output to the failures.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::Log::SetMainThread();
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

[[maybe_unused]] ::testing::Environment* const quietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
