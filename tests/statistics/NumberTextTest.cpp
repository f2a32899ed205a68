/*
 * Checks FormatNumber from two sides: a table fixes the exact text of chosen doubles, and random
 * bit patterns must survive the trip through text and strtod unchanged.
 */
#include "statistics/NumberText.h"

#include "statistics/Rand64.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Dovra::Statistics {
namespace {

struct TextCase {
  double value;
  const char* text;
};

TEST(NumberText, WritesShortestTextWithFixedNotationForModerateExponents) {
  // The notation switches at both ends: 123456789012345 stays fixed while 1e15 does not, and
  // 0.00001 stays fixed while 0.000001 does not.
  const TextCase cases[] = {
      {0.0, "0"},
      {24.0, "24"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {100000.0, "100000"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1e+15"},
      {0.00001, "0.00001"},
      {0.000001, "1e-06"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
}

TEST(NumberText, ReadsBackToTheSameDouble) {
  Rand64 random(77);
  for (int i = 0; i < 10000; ++i) {
    const double value = std::bit_cast<double>(random.Range(0, ~0ULL));
    // Random bits can form a NaN, which compares unequal even to itself, so it could never pass
    // the equality below.
    if (!std::isfinite(value)) continue;
    const std::string text = FormatNumber(value);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
}

}  // namespace
}  // namespace Dovra::Statistics
