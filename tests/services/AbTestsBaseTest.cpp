/*
 * Registers small sets of tests through a scripted subclass and checks which of them CreateEntries
 * picks as active for each slot, then how AbTestAssigner turns that active list into stored texts.
 * A case fills build.tests first, since CreateEntries reads it through OnCreateEntries; the
 * returned list is indexed by slot and goes to Assign, which writes "prefix_value" at the same
 * index. Rejected registrations show up as captured log entries, so many cases check the log
 * beside the result.
 */
#include "services/AbTestAssigner.h"
#include "services/AbTestsBase.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace Dovra::HyperCasual {
namespace {

using engine::LogType;

// A build whose tests are set per case.
class ScriptedTests : public AbTestsBase {
 public:
  // B, C and D share slot 1 to force contests, Late leaves slots 1 to 3 unfilled after A, and Huge
  // sits exactly on the refused limit of 100.
  enum class Slot : int32_t { A = 0, B = 1, C = 1, D = 1, Late = 4, Huge = 100 };
  friend std::span<const AbTestSlotName> AbTestSlotNames(Slot) {
    // Slots go by name because the value 1 stands for three names and could not be turned back
    // into one.
    static constexpr AbTestSlotName names[] = {{"A", 0}, {"B", 1}, {"C", 1}, {"D", 1}, {"Late", 4}, {"Huge", 100}};
    return names;
  }

  // A vector of pairs keeps registration order, which decides the winner of a slot, and can hold
  // the same key twice, which a map could not.
  std::vector<std::pair<std::string, std::vector<std::string>>> tests;
  void FetchAssigned(const AbTestValueList&) override {}

 protected:
  void OnCreateEntries() override {
    for (auto& [prefix, values] : tests) Set(prefix, values);
  }
  using AbTestsBase::Set;
  // Without the using-declaration above, this override would hide the base's Set template that it
  // calls.
  void Set(std::string_view prefix, std::vector<std::string> values) override { Set<Slot>(prefix, std::move(values)); }
};

class AbTestsBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetMainThread();
    engine::Log::SetStderrEnabled(false);
  }
  void TearDown() override { engine::Log::SetStderrEnabled(true); }

  std::vector<std::string> ActivePrefixes(const AbTestEntries& active) {
    std::vector<std::string> out;
    // An empty slot becomes "-", so gaps can be compared as plain text.
    for (auto& e : active) out.push_back(e ? e->prefix : "-");
    return out;
  }

  ScriptedTests build;
  engine::LogCapture log;
};

// tests in registration order -> active prefix per slot
TEST_F(AbTestsBaseTest, ASlotsActiveTestIsItsFirstSplitTestElseItsLastSingleOne) {
  using Tests = std::vector<std::pair<std::string, std::vector<std::string>>>;
  struct Case {
    Tests tests;
    std::vector<std::string> active;
    int duplications;
  };
  const Case cases[] = {
      {{{"A", {"1"}}, {"B", {"1"}}, {"C", {"2"}}}, {"A", "C"}, 0},
      {{{"B", {"1", "2"}}, {"C", {"3"}}}, {"-", "B"}, 0},
      {{{"B", {"1"}}, {"C", {"1", "2"}}, {"D", {"5"}}}, {"-", "C"}, 0},
      {{{"B", {"1", "2"}}, {"C", {"3", "4"}}}, {"-", "B"}, 1},
      {{{"A", {}}, {"B", {"x"}}}, {"A", "B"}, 0},
      {{}, {}, 0},
  };
  for (const auto& c : cases) {
    // The cases share one capture; uncleared, the duplication logged by the fourth would be
    // counted again in the fifth.
    log.Clear();
    build.tests = c.tests;
    EXPECT_EQ(ActivePrefixes(build.CreateEntries()), c.active);
    int dup = 0;
    for (auto& e : log.Entries()) dup += e.message.find("AB Test Index Duplication") != std::string::npos;
    EXPECT_EQ(dup, c.duplications);
    if (c.duplications) {
      EXPECT_TRUE(log.Contains(LogType::Exception, "AB Test Index Duplication: 1: B and C values:2"));
    }
  }
}

TEST_F(AbTestsBaseTest, UnknownAndRepeatedKeysAreLeftOutWithAnException) {
  build.tests = {{"A", {"1"}}, {"Nope", {"1"}}, {"A", {"2"}}, {"B", {"3"}}};
  auto active = build.CreateEntries();
  ASSERT_EQ(build.Entries().size(), 2u);
  // The first registration of A stays; the later {"2"} does not replace it.
  EXPECT_EQ(build.FindEntry("A")->values, std::vector<std::string>{"1"});
  EXPECT_EQ(build.FindEntry("Nope"), nullptr);
  EXPECT_EQ(log.Count(LogType::Exception), 2);
  EXPECT_TRUE(log.Contains(LogType::Exception, "\"Nope\""));
}

TEST_F(AbTestsBaseTest, ASlotOfAHundredOrMoreDisablesEveryTest) {
  build.tests = {{"A", {"1"}}, {"Huge", {"1", "2"}}};
  // A goes too, although its own slot 0 is valid.
  EXPECT_TRUE(build.CreateEntries().empty());
  EXPECT_TRUE(log.Contains(LogType::Exception, "AB Test index over 100. BUG!"));
}

TEST_F(AbTestsBaseTest, GapsAreListedEmptyAndStayEmptyWhenDrawn) {
  build.tests = {{"A", {"1"}}, {"Late", {"x", "y"}}};
  auto active = build.CreateEntries();
  EXPECT_EQ(ActivePrefixes(active), (std::vector<std::string>{"A", "-", "-", "-", "Late"}));
  EXPECT_TRUE(log.Contains(LogType::Info, "[Active AB Tests]\n0\tA\n1\t\n2\t\n3\t\n4\tLate"));

  std::vector<std::string> stored;
  AbTestAssigner::Assign(active, stored);
  // The list grows from empty to the highest active slot plus one, here 4 + 1.
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[0], "A_1");
  EXPECT_EQ(stored[1], "");
  EXPECT_EQ(stored[3], "");
  EXPECT_TRUE(stored[4] == "Late_x" || stored[4] == "Late_y") << stored[4];
}

TEST_F(AbTestsBaseTest, AnActiveTestWithoutGroupsIsReportedAndItsSlotStaysEmpty) {
  build.tests = {{"A", {"1"}}, {"B", {}}, {"Late", {"z"}}};
  std::vector<std::string> stored;
  AbTestAssigner::Assign(build.CreateEntries(), stored);
  EXPECT_EQ(stored, (std::vector<std::string>{"A_1", "", "", "", "Late_z"}));
  EXPECT_TRUE(log.Contains(LogType::Error, "SystemService.InitializeAbTest(): Entry has no value. index=1 prefix=B"));
}

// A list that already holds texts (an older draw) gets each test at its own slot.
TEST_F(AbTestsBaseTest, DrawingWritesBySlotNotByAppending) {
  build.tests = {{"A", {"1"}}, {"B", {"2"}}};
  // One text more than there are active slots, to show that slot 2 is neither overwritten nor cut
  // off.
  std::vector<std::string> stored = {"Old_0", "Old_1", "Old_2"};
  AbTestAssigner::Assign(build.CreateEntries(), stored);
  EXPECT_EQ(stored, (std::vector<std::string>{"A_1", "B_2", "Old_2"}));
}

TEST_F(AbTestsBaseTest, DrawsEveryGroupUniformly) {
  build.tests = {{"B", {"p", "q", "r"}}};
  auto active = build.CreateEntries();
  // A fixed seed makes the counts the same on each run.
  engine::Random::InitState(1234);
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::string> stored;
    AbTestAssigner::Assign(active, stored);
    ++seen[stored.at(1)];
  }
  ASSERT_EQ(seen.size(), 3u);
  // With 3000 draws at one in three, the standard deviation is about 26, so 120 allows more than
  // four of them.
  for (auto& [text, n] : seen) EXPECT_NEAR(n, 1000, 120) << text;
}

TEST(AbTestEntryTest, CreateBoolOffersOnAndOff) {
  auto e = AbTestEntry::CreateBool(3, "Haptics");
  EXPECT_EQ(e.index, 3);
  EXPECT_EQ(e.prefix, "Haptics");
  EXPECT_EQ(e.values, (std::vector<std::string>{"on", "off"}));
}

}  // namespace
}  // namespace Dovra::HyperCasual
