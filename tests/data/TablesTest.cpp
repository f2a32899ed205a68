/*
 * Checks how the level, fail-text and skin tables are found by name, cleaned entry by entry and
 * turned into prices. The fixtures point the asset root at the shipped assets or at a scratch
 * folder that a test fills with Write, and the captured log shows whether a load warned, reported
 * an error or stayed quiet. Load gives a table or null, while the OrDefault loaders go on to the
 * Default table. Write also selects the scratch root, so a test writes its tables before it loads
 * them. The price and lookup tests build their tables in memory and need no fixture.
 */
#include "data/FailTextTable.h"
#include "data/LevelTable.h"
#include "engine/platform/FileSystem.h"
#include "data/SkinMasterTable.h"
#include "data/SkinTable.h"
#include "TableFixture.h"

#include <functional>
#include <set>

namespace data::test {
namespace {

using engine::LogType;

TEST(PlainName, NamesFromDataStayOnePathComponent) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Spaces and digits are accepted. Separators of either kind, control characters, a lone dot and
  // a double dot anywhere in the name are not.
  const Case cases[] = {
      {"Level1", true},  {"pexa4ma20", true}, {"LevelLongma 1", true}, {"7", true},       {"", false},
      {".", false},      {"..", false},       {"../Secrets", false},   {"a/b", false},    {"a\\b", false},
      {"x..y", false},   {"/etc", false},     {"tab\there", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::FileSystem::IsPlainName(c.name), c.safe) << '"' << c.name << '"';
  // The explicit length of 5 keeps the characters after the embedded zero. A view made from the
  // pointer alone would end at "nul", and the zero would go untested.
  EXPECT_FALSE(engine::FileSystem::IsPlainName(std::string_view("nul\0x", 5)));
}

class ShippedTables : public TableFixture {
 protected:
  void SetUp() override {
    // The base runs first because it resets the assets; the shipped root has to be chosen after
    // that reset.
    TableFixture::SetUp();
    UseShippedAssets();
  }
};

// Every name the A/B tests hand out, and Default, is shipped and usable.
TEST_F(ShippedTables, EveryTableNamedByTheAbTestsExists) {
  for (const char* name : {"pexa4ma20", "Default", ""}) {
    auto t = LevelTable::Load(name);
    ASSERT_TRUE(t) << name;
    EXPECT_EQ(t->LevelNames().size(), 15u) << name;
  }
  for (const char* name : {"BNM", "Default"}) {
    auto t = LevelTable::LoadLong(name);
    ASSERT_TRUE(t) << name;
    EXPECT_EQ(t->LevelNames().size(), 2u) << name;
  }
  for (const char* name : {"Words1", "Default"}) {
    auto t = FailTextTable::Load(name);
    ASSERT_TRUE(t) << name;
    EXPECT_GE(t->Texts().size(), 6u) << name;
    // A set drops duplicates, so equal sizes mean that no text occurs twice.
    EXPECT_EQ(std::set<std::string>(t->Texts().begin(), t->Texts().end()).size(), t->Texts().size()) << name;
  }
  for (const char* name : {"7", "11", "Default"}) EXPECT_TRUE(SkinTable::Load(name)) << name;
  // These counts come last so that they cover every load above. A shipped table with a bad entry
  // could still load and pass the size checks, but dropping the entry logs an error.
  EXPECT_EQ(log.Count(LogType::Error), 0);
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(ShippedTables, LevelNamesFollowTheLevelAssetNaming) {
  // The index starts at 0 and the names at 1, so entry 0 must be "Level1" and entry 14 "Level15".
  for (auto& t : {LevelTable::Load("pexa4ma20"), LevelTable::Load("Default")})
    for (size_t i = 0; i < t->LevelNames().size(); ++i) EXPECT_EQ(t->LevelNames()[i], "Level" + std::to_string(i + 1));
  for (auto& t : {LevelTable::LoadLong("BNM"), LevelTable::LoadLong("Default")})
    EXPECT_EQ(t->LevelNames(), (std::vector<std::string>{"LongLevel1", "LongLevel2"}));
}

// The economy the skin lists rely on: one free starting skin first, then skins that cost more and
// open later, never the rewarded hero skin (it is granted, not sold), only skins the game has.
TEST_F(ShippedTables, SkinTablesMakeASensibleEconomy) {
  // The ids have a gap at 5, so a range check could not replace this set.
  const std::set<int32_t> gameSkins = {1, 2, 3, 4, 6, 7, 8, 9};
  for (const char* name : {"7", "11", "Default"}) {
    auto t = SkinTable::Load(name);
    ASSERT_TRUE(t);
    const auto& e = t->Entries();
    ASSERT_GE(e.size(), 2u) << name;
    EXPECT_EQ(e[0].price, 0) << name;
    EXPECT_EQ(e[0].conditionLevel, 0) << name;
    std::set<int32_t> ids;
    for (size_t i = 0; i < e.size(); ++i) {
      EXPECT_TRUE(gameSkins.count(e[i].playerTemplateId)) << name << " entry " << i;
      EXPECT_NE(e[i].playerTemplateId, SkinMasterTable::SuperManId) << name;
      // insert reports false in its second member when the id was already there, which is how a
      // repeated skin shows up.
      EXPECT_TRUE(ids.insert(e[i].playerTemplateId).second) << name << " repeats skin " << e[i].playerTemplateId;
      EXPECT_FALSE(e[i].thumbnail.empty()) << name << " entry " << i;
      // Both columns must grow strictly. With entry 0 at price 0 and level 0, entry 1 needs at
      // least 1 in each, and two skins at the same price fail.
      if (i > 0) {
        EXPECT_GT(e[i].price, e[i - 1].price) << name << " entry " << i;
        EXPECT_GT(e[i].conditionLevel, e[i - 1].conditionLevel) << name << " entry " << i;
      }
    }
  }
}

class TableFallbacks : public TableFixture {};

// name asked for, loader, the warning it must give, the first name of the table it must return
TEST_F(TableFallbacks, AMissingTableFallsBackToDefaultWithItsWarning) {
  Write("LevelTables/LevelTable_Default", R"({"levelNames": ["D1"]})");
  Write("LevelTables/LevelTable_Long_Default", R"({"levelNames": ["LD1"]})");
  Write("FailTextTables/FailTextTable_Default", R"({"texts": ["Again"]})");
  // The text stops in the middle of the array, so the file exists but cannot be parsed. The
  // "Broken" case shows that such a table falls back just like one that is not there.
  Write("LevelTables/LevelTable_Broken", R"({"levelNames": ["A", )");
  struct Case {
    std::string name;
    std::function<std::vector<std::string>(const std::string&)> load;
    const char* warning;
    std::string first;
  };
  // The deduced return type is a plain vector, so each loader returns a copy of the names that
  // outlives the temporary table pointer.
  auto levels = [](const std::string& n) { return LevelTable::LoadOrDefault(n)->LevelNames(); };
  auto longLevels = [](const std::string& n) { return LevelTable::LoadLongOrDefault(n)->LevelNames(); };
  auto texts = [](const std::string& n) { return FailTextTable::LoadOrDefault(n)->Texts(); };
  const Case cases[] = {
      {"pexa4ma20", levels, "LevelTableが見つからなかったのでDefaultを使います", "D1"},
      {"Broken", levels, "LevelTableが見つからなかったのでDefaultを使います", "D1"},
      {"BNM", longLevels, "LongLevelTableが見つからなかったのでDefaultを使います", "LD1"},
      {"Words1", texts, "FailTextTableが見つからなかったのでDefaultを使います", "Again"},
      {"../Default", levels, "LevelTableが見つからなかったのでDefaultを使います", "D1"},
  };
  for (const auto& c : cases) {
    // Several cases expect the same warning text. Without clearing, a warning left by an earlier
    // case would satisfy the check of a later one.
    log.Clear();
    auto names = c.load(c.name);
    ASSERT_FALSE(names.empty()) << c.name;
    EXPECT_EQ(names[0], c.first) << c.name;
    EXPECT_TRUE(log.Contains(LogType::Warning, c.warning)) << c.name;
  }
}

TEST_F(TableFallbacks, AnEmptyNameIsTheDefaultTableWithoutAWarning) {
  Write("LevelTables/LevelTable_Default", R"({"levelNames": ["D1", "D2"]})");
  auto t = LevelTable::LoadOrDefault("");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->LevelNames(), (std::vector<std::string>{"D1", "D2"}));
  // Default is what an empty name asks for, so reaching it is not a fallback and must not warn.
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(TableFallbacks, NothingAtAllGivesNone) {
  // SetUp creates the scratch folder but does not select it, and this test never calls Write. The
  // empty folder therefore has to be made the root by hand.
  UseScratchRoot();
  EXPECT_FALSE(LevelTable::LoadOrDefault("pexa4ma20"));
  EXPECT_FALSE(SkinTable::LoadOrDefault("7"));
}

// The unnamed skin table is "6"; missing ones fall back to Default without a word.
TEST_F(TableFallbacks, SkinTableTriesSixThenDefaultSilently) {
  // The two tables differ in their skin id, 1 against 6, which tells the test which one answered.
  // "11" has no file here and must reach Default, not the table named "6".
  Write("SkinTables/SkinTable_Default", R"({"entries": [{"price": 0, "playerTemplateId": 1}]})");
  Write("SkinTables/SkinTable_6", R"({"entries": [{"price": 0, "playerTemplateId": 6}]})");
  EXPECT_EQ(SkinTable::LoadOrDefault("")->Entries()[0].playerTemplateId, 6);
  EXPECT_EQ(SkinTable::LoadOrDefault("11")->Entries()[0].playerTemplateId, 1);
  EXPECT_EQ(log.Count(LogType::Warning), 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TableFallbacks, AMalformedTableIsNamedInTheLog) {
  // The file parses as JSON but the price is text. One error has to be logged, and it must give
  // both the file and the path of the field down to the entry index.
  Write("SkinTables/SkinTable_7", R"({"entries": [{"price": "ten"}]})");
  EXPECT_FALSE(SkinTable::Load("7"));
  ASSERT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains(LogType::Error, "SkinTables/SkinTable_7.json"));
  EXPECT_TRUE(log.Contains(LogType::Error, "entries[0].price"));
}

TEST_F(TableFallbacks, UnsafeNamesAreRefusedBeforeAnyFileIsRead) {
  // Secret holds a valid level list, so reaching it would produce a table and not a parse failure.
  // Default exists too, so a null result also shows that Load does not fall back for a refused
  // name.
  Write("Secret", R"({"levelNames": ["X"]})");
  Write("LevelTables/LevelTable_Default", R"({"levelNames": ["D1"]})");
  for (const char* name : {"../../Secret", "x/../../Secret", "..\\Secret"}) {
    log.Clear();
    EXPECT_FALSE(LevelTable::Load(name)) << name;
    EXPECT_FALSE(SkinTable::Load(name)) << name;
    EXPECT_TRUE(log.Contains(LogType::Error, "refused table name")) << name;
  }
  // The skin table takes its name as given: an empty one is no table, not Default.
  EXPECT_FALSE(SkinTable::Load(""));
}

TEST_F(TableFallbacks, LevelNamesThatWouldLeaveTheirFolderAreDropped) {
  // Three of the five names are dropped with one error each: the two with separators and the blank
  // one. The others keep their order.
  Write("LevelTables/LevelTable_Default", R"({"levelNames": ["Level1", "../Levels2/X", "Level2", "a/b", ""]})");
  auto t = LevelTable::Load("Default");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->LevelNames(), (std::vector<std::string>{"Level1", "Level2"}));
  EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST_F(TableFallbacks, FailTextTableDropsBlankTexts) {
  // A text of spaces alone counts as blank, the same as an empty one.
  Write("FailTextTables/FailTextTable_Default", R"({"texts": ["Again", "  ", "", "Once more"]})");
  EXPECT_EQ(FailTextTable::Load("")->Texts(), (std::vector<std::string>{"Again", "Once more"}));
}

TEST_F(TableFallbacks, SkinEntriesThatWouldPayThePlayerAreDropped) {
  // The two faults cost different amounts. The negative price removes the whole entry, while the
  // bad thumbnail path is only blanked, so skin 3 stays and moves up to index 1. Each fault logs
  // one error.
  Write("SkinTables/SkinTable_Default",
        R"({"entries": [{"price": 0, "playerTemplateId": 1, "thumbnail": "SkinThumbnails/Jetpack"},
                        {"price": -10, "playerTemplateId": 2},
                        {"price": 3, "playerTemplateId": 3, "thumbnail": "../../etc/passwd"}]})");
  auto t = SkinTable::Load("Default");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->Entries().size(), 2u);
  EXPECT_EQ(t->Entries()[1].playerTemplateId, 3);
  EXPECT_EQ(t->Entries()[1].thumbnail, "");
  EXPECT_EQ(t->Entries()[0].thumbnail, "SkinThumbnails/Jetpack");
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(TableFallbacks, ASkinTableWithoutEntriesIsRefused) {
  Write("SkinTables/SkinTable_7", R"({"entries": []})");
  Write("SkinTables/SkinTable_Default", R"({"entries": [{"price": 0, "playerTemplateId": 1}]})");
  // The table is well formed but has no entries, and Load treats that as no table. LoadOrDefault
  // therefore moves on to Default and its single entry.
  EXPECT_FALSE(SkinTable::Load("7"));
  EXPECT_EQ(SkinTable::LoadOrDefault("7")->Entries().size(), 1u);
}

TEST(SkinTablePrice, MultiplierFollowsTheCoinEconomy) {
  // Versions below 2 share multiplier 1, and 6 gives the same 30 as 4, so values outside the steps
  // still get a usable multiplier.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 3}, {3, 10}, {4, 30}, {6, 30}};
  for (auto [coinVersion, multiply] : cases) EXPECT_EQ(SkinTable::PriceMultiplyFor(coinVersion), multiply) << coinVersion;
}

TEST(SkinTablePrice, PriceIsBaseTimesMultiplierAndFreeStaysFree) {
  SkinTable table;
  table.entries.resize(3);
  table.entries[0].price = 0;
  table.entries[1].price = 10;
  table.entries[2].price = 100'000'000;
  EXPECT_EQ(table.entries[1].Price(), 10);  // before the multiplier is set
  table.SetPriceMultiply(30);
  EXPECT_EQ(table.entries[0].Price(), 0);
  EXPECT_EQ(table.entries[1].Price(), 300);
  // 100,000,000 times 30 is 3,000,000,000, which is above the 32-bit limit of 2,147,483,647, so
  // the price stops at that limit.
  EXPECT_EQ(table.entries[2].Price(), std::numeric_limits<int32_t>::max());  // no wrap into a negative price
  // A negative multiplier gives price 0. Plain multiplication would give -30, a purchase that adds
  // coins.
  table.SetPriceMultiply(-3);
  EXPECT_EQ(table.entries[1].Price(), 0);
}

TEST(SkinTablePrice, MultiplierIsNotStored) {
  SkinTable::Entry e;
  e.price = 7;
  e.SetPriceMultiply(30);
  // The JSON shows the base price 7, not 210. If the multiplied price were stored, it would be
  // multiplied again after the next load.
  EXPECT_EQ(engine::json::ToJson(e), R"({"conditionLevel":0,"price":7,"thumbnail":"","playerTemplateId":0})");
}

TEST(SkinMasterTableTest, FindsTheFirstEntryOfAnId) {
  SkinMasterTable master;
  auto a = std::make_shared<engine::Template>();
  auto b = std::make_shared<engine::Template>();
  auto c = std::make_shared<engine::Template>();
  // Id 5 appears twice on purpose: the earlier entry b must win over c. An id that is not listed
  // gives null.
  master.entries = {{1, a}, {5, b}, {5, c}};
  EXPECT_EQ(master.FindPlayerTemplateById(5), b);
  EXPECT_EQ(master.FindPlayerTemplateById(1), a);
  EXPECT_EQ(master.FindPlayerTemplateById(9), nullptr);
}

}  // namespace
}  // namespace data::test
