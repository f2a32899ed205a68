#include "game/Main.h"

#include <gtest/gtest.h>

namespace {

TEST(Main, TargetFrameRateRoundsTheRefreshRateTiesToEven) {
  struct Case {
    int num, den, expected;
  } cases[] = {{60000, 1001, 60}, {145, 2, 72}, {60, 1, 60}, {120, 1, 120}, {1, 0, 60}, {143999, 1000, 144}};
  for (const auto& c : cases) EXPECT_EQ(Main::TargetFrameRateFor(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

}  // namespace
