/*
 * Checks how the group drawn for an A/B test is read from a stored list of texts such as "Coin_4".
 * The slot picks the text, the prefix and underscore must match, and the rest is the value, which
 * the typed getters pass on to ToBool, ToInt or ToFloat. When a slot yields no value, the getter
 * falls back to a default that depends on the form of its arguments. The list is passed by pointer
 * and may be null.
 */
#include "services/AbTestValueList.h"

#include <gtest/gtest.h>

#include <limits>

namespace Dovra::HyperCasual {
namespace {

// The character right after the prefix must be the underscore: "PressStart" fails on
// "PressStart2_6" because a 2 follows. "Coin_" is a match with an empty value, whereas "Coin" is
// no match.
TEST(AbTestValueList, TextsBelongToATestOnlyThroughPrefixAndUnderscore) {
  const std::vector<std::string> stored = {"PressStart2_6", "Camera3_1", "Control3_4", "Coin_4", "Coin_", "Coin", ""};
  AbTestValueList list(&stored);
  struct Case {
    int32_t slot;
    const char* prefix;
    bool found;
    const char* value;
  };
  const Case cases[] = {
      {0, "PressStart", false, ""}, {0, "PressStart2", true, "6"}, {1, "Camera", false, ""},
      {1, "Camera3", true, "1"},    {2, "Control", false, ""},     {3, "Coin", true, "4"},
      {4, "Coin", true, ""},        {5, "Coin", false, ""},        {6, "Coin", false, ""},
      {7, "Coin", false, ""},       {-1, "Coin", false, ""},       {3, "Coin_4", false, ""},
  };
  for (const auto& c : cases) {
    // Starts non-empty to show that a failed lookup clears the output.
    std::string value = "stale";
    EXPECT_EQ(list.TryGetTestGroupStringValue(value, c.slot, c.prefix), c.found) << c.slot << " " << c.prefix;
    EXPECT_EQ(value, c.value) << c.slot << " " << c.prefix;
  }
  // Slot 6 holds an empty text and so exists; slot 7 lies past the end and gives nothing.
  EXPECT_EQ(list.GetTestGroupRawValue(6), std::optional<std::string_view>(""));
  EXPECT_EQ(list.GetTestGroupRawValue(7), std::nullopt);
}

TEST(AbTestValueList, WithoutAListEveryTestReadsItsDefault) {
  AbTestValueList none(nullptr);
  AbTestEntry coin(5, "Coin", {"0", "4", "6"});
  EXPECT_EQ(none.GetTestGroupRawValue(0), std::nullopt);
  EXPECT_FALSE(none.HasTestGroupValue(coin));
  EXPECT_EQ(none.GetTestGroupStringValue(coin), "0");
  EXPECT_EQ(none.GetTestGroupIntValue(&coin, 9), 9);
}

// An entry passed by reference falls back to its own first value. The pointer and slot forms use
// the caller's default instead, so &level gives 5 although its first value is 2.
TEST(AbTestValueList, ArgumentFormsChooseTheirDefaults) {
  const std::vector<std::string> stored = {"", "Flag_ON", "", "", "", "Coin_x"};
  AbTestValueList list(&stored);
  AbTestEntry coin(5, "Coin", {"0", "4", "6"});
  AbTestEntry level(3, "InterstitialLevel", {"2"});
  AbTestEntry flag(1, "Flag", {"off", "on"});
  AbTestEntry scale(2, "Scale", {"1.5"});

  EXPECT_EQ(list.GetTestGroupStringValue(coin), "x");
  EXPECT_EQ(list.GetTestGroupIntValue(coin), 0);  // not a number: the converter's default
  EXPECT_EQ(list.GetTestGroupIntValue(&coin, 7), 7);
  EXPECT_EQ(list.GetTestGroupIntValue(level), 2);  // not drawn: its first value
  EXPECT_EQ(list.GetTestGroupIntValue(&level, 5), 5);
  EXPECT_EQ(list.GetTestGroupIntValue(nullptr, 5), 5);
  EXPECT_EQ(list.GetTestGroupStringValue(nullptr, "d"), "d");
  EXPECT_EQ(list.GetTestGroupStringValue(5, "Coin", "d"), "x");
  EXPECT_EQ(list.GetTestGroupStringValue(4, "Coin", "d"), "d");
  EXPECT_TRUE(list.GetTestGroupBoolValue(flag));
  EXPECT_TRUE(list.GetTestGroupBoolValue(1, "Flag", false));
  // Slot 0 is empty, so the entry's first value "off" is read.
  EXPECT_FALSE(list.GetTestGroupBoolValue(AbTestEntry(0, "Other", {"off"})));
  EXPECT_FLOAT_EQ(list.GetTestGroupFloatValue(scale), 1.5f);
  EXPECT_FLOAT_EQ(list.GetTestGroupFloatValue(&scale, 2.5f), 2.5f);
  EXPECT_FLOAT_EQ(list.GetTestGroupFloatValue(2, "Scale", 3.0f), 3.0f);
}

// Each row holds text, default and expected result. The on and off rows take the opposite default,
// so returning the default would fail; other texts, including " on" with its space, return it.
TEST(AbTestValueList, ToBoolKnowsOnAndOffInAnyCase) {
  const std::tuple<const char*, bool, bool> cases[] = {
      {"on", false, true},  {"ON", false, true},  {"oN", false, true},   {"off", true, false},
      {"Off", true, false}, {"OFF", true, false}, {"yes", false, false}, {"yes", true, true},
      {"", true, true},     {"", false, false},   {" on", false, false}, {"onn", true, true},
  };
  for (auto [text, def, expected] : cases) EXPECT_EQ(AbTestValueList::ToBool(text, def), expected) << '"' << text << '"';
}

// Surrounding spaces and one sign are accepted, but the rest must be all digits. 2147483648 is one
// above the largest value and gives the default instead of wrapping round.
TEST(AbTestValueList, ToIntTakesWhole32BitNumbersOnly) {
  const std::pair<const char*, int32_t> cases[] = {
      {"6", 6},           {"-3", -3},     {"+4", 4},         {" 12 ", 12},         {"", -1},
      {"x", -1},          {"4x", -1},     {"1.5", -1},       {"2147483647", 2147483647},
      {"2147483648", -1}, {"-2147483648", std::numeric_limits<int32_t>::min()}, {"+-1", -1}, {"0x10", -1},
  };
  for (auto [text, expected] : cases) EXPECT_EQ(AbTestValueList::ToInt(text, -1), expected) << '"' << text << '"';
}

// A decimal comma rejects the whole text: "1,5" gives the default 9, not 1.
TEST(AbTestValueList, ToFloatReadsPointDecimals) {
  const std::pair<const char*, float> cases[] = {
      {"1.5", 1.5f}, {"-0.25", -0.25f}, {"3", 3.0f}, {"1e2", 100.0f}, {" 2.5", 2.5f}, {"1,5", 9.0f}, {"", 9.0f}, {"abc", 9.0f},
  };
  for (auto [text, expected] : cases) EXPECT_FLOAT_EQ(AbTestValueList::ToFloat(text, 9.0f), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace Dovra::HyperCasual
