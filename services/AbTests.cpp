/*
 * Registers the build's tests with their groups, then fills the typed fields from an install's
 * stored groups or from forced values. One table, FieldReads, ties a test key to its field; it
 * steers how FetchAssigned reads the test and whether CheckOverride insists on a number. Entries
 * must exist before FetchAssigned, since Read leaves a field as it was when its test is not
 * registered. Overrides are applied only during that fetch, so one set later waits for the next.
 */
#include "services/AbTests.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>

using Dovra::HyperCasual::AbTestSlotName;
using Dovra::HyperCasual::AbTestValueList;

namespace {

// The enumeration's names for registration, each spelled once so name and number cannot drift.
#define JETFLIGHT_AB_SLOT(name) AbTestSlotName{#name, static_cast<int32_t>(AbTests::Test::name)}
// A new member of Test needs an item here too, as CheckOverride refuses a key it does not find in
// this list. Tests are told apart by name, because slots are shared: Standup and Sound are both 1.
constexpr std::array kSlotNames = {
    JETFLIGHT_AB_SLOT(LevelTable),   JETFLIGHT_AB_SLOT(Standup),        JETFLIGHT_AB_SLOT(GoalPhysics),
    JETFLIGHT_AB_SLOT(HardHead),     JETFLIGHT_AB_SLOT(PressStart),     JETFLIGHT_AB_SLOT(Sound),
    JETFLIGHT_AB_SLOT(SkinTable),    JETFLIGHT_AB_SLOT(Control),        JETFLIGHT_AB_SLOT(TimerUI),
    JETFLIGHT_AB_SLOT(Ghost),        JETFLIGHT_AB_SLOT(Camera2),        JETFLIGHT_AB_SLOT(ObstacleBreak),
    JETFLIGHT_AB_SLOT(InitialBoost), JETFLIGHT_AB_SLOT(Camera3),        JETFLIGHT_AB_SLOT(InterstitialLevel),
    JETFLIGHT_AB_SLOT(Vibration),    JETFLIGHT_AB_SLOT(SkinOpenLevel),  JETFLIGHT_AB_SLOT(Reward),
    JETFLIGHT_AB_SLOT(Breakable),    JETFLIGHT_AB_SLOT(Control2),       JETFLIGHT_AB_SLOT(LevelFailTextTable),
    JETFLIGHT_AB_SLOT(Control3),     JETFLIGHT_AB_SLOT(SimpleUi),       JETFLIGHT_AB_SLOT(Camera),
    JETFLIGHT_AB_SLOT(LevelCounterUI), JETFLIGHT_AB_SLOT(PressStart2),  JETFLIGHT_AB_SLOT(LongLevel),
    JETFLIGHT_AB_SLOT(OutgameInterstitial), JETFLIGHT_AB_SLOT(Coin),
};
#undef JETFLIGHT_AB_SLOT

}  // namespace

// The argument's value is unused; its type alone selects this overload.
std::span<const AbTestSlotName> AbTestSlotNames(AbTests::Test) { return kSlotNames; }

// Binds the base's Set template to this build's enumeration, so the calls below need only a key
// and its groups.
void AbTests::Set(std::string_view prefix, std::vector<std::string> values) { Set<Test>(prefix, std::move(values)); }

// Registration order decides which test of a slot is active; keep new tests at the end.
void AbTests::OnCreateEntries() {
  // The first text in a list is also what an install without a group of that test reads, so
  // reordering a list changes that default. A list of one leaves the draw no choice.
  Set("LevelTable", {"pexa4ma20"});
  Set("Standup", {"1"});
  Set("Control", {"3"});
  Set("InterstitialLevel", {"2"});
  Set("Breakable", {"5"});
  Set("Camera", {"0"});
  Set("TimerUI", {"0"});
  Set("Control2", {"4"});
  Set("Ghost", {"1"});
  Set("LevelCounterUI", {"1"});
  Set("Camera2", {"1"});
  Set("ObstacleBreak", {"2"});
  Set("GoalPhysics", {"1"});
  Set("HardHead", {"0"});
  Set("PressStart", {"0"});
  Set("Sound", {"1"});
  Set("InitialBoost", {"0"});
  Set("Vibration", {"1"});
  Set("PressStart2", {"6"});
  Set("LongLevel", {"BNM"});
  Set("SkinTable", {"7", "11"});
  Set("SkinOpenLevel", {"0"});
  Set("LevelFailTextTable", {"Words1"});
  Set("OutgameInterstitial", {"0"});
  Set("Coin", {"0", "4", "6"});
  Set("Control3", {"4"});
  Set("SimpleUi", {"4", "5", "6"});
  Set("Camera3", {"1", "2"});
  Set("Reward", {"0"});
}

void AbTests::SetOverride(std::string prefix, std::string value) { overrides_[std::move(prefix)] = std::move(value); }

// Splits at the first '=', so "Coin=a=b" gives the value "a=b". "Coin=" succeeds with an empty
// value; CheckOverride is what refuses that for a number test.
bool AbTests::ParseOverride(std::string_view text, std::string& prefix, std::string& value) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  prefix = std::string(text.substr(0, eq));
  value = std::string(text.substr(eq + 1));
  return true;
}

const Dovra::HyperCasual::AbTestEntry* AbTests::Registered(std::string_view prefix) const {
  const auto* entry = FindEntry(prefix);
  if (!entry) engine::Log::Error("AbTests.FetchAssigned: no test \"{}\" is registered; its value stays unset", prefix);
  return entry;
}

// Null means not forced, which is different from forced to an empty text. The pointer leads into
// the map, so it holds only while that override stays in place.
const std::string* AbTests::Forced(std::string_view prefix) const {
  auto it = overrides_.find(prefix);
  return it == overrides_.end() ? nullptr : &it->second;
}

std::span<const AbTests::FieldReadEntry> AbTests::FieldReads() {
  // Each row sets exactly one of `text` and `number`. Read takes the number path whenever `text`
  // is null, so a row with neither would write through a null member pointer.
  static const FieldReadEntry reads[] = {
      {"LevelTable", &AbTests::levelTableName_, nullptr, std::nullopt},
      {"LongLevel", &AbTests::longLevelTableName_, nullptr, std::nullopt},
      {"SkinTable", &AbTests::skinTableName_, nullptr, std::nullopt},
      {"LevelFailTextTable", &AbTests::levelFailTextTableName_, nullptr, std::nullopt},
      {"Standup", nullptr, &AbTests::standupVersion_, std::nullopt},
      {"Control3", nullptr, &AbTests::controlVersion_, std::nullopt},
      // Its own default rather than its first group's conversion, so that a slot text that is not a
      // number still leaves two levels before the first interstitial instead of showing one at once.
      {"InterstitialLevel", nullptr, &AbTests::interstitialLevel_, 2},
      {"Breakable", nullptr, &AbTests::breakableVersion_, std::nullopt},
      {"Camera3", nullptr, &AbTests::cameraVersion_, std::nullopt},
      {"TimerUI", nullptr, &AbTests::timerUIVersion_, std::nullopt},
      {"Ghost", nullptr, &AbTests::ghostVersion_, std::nullopt},
      {"LevelCounterUI", nullptr, &AbTests::levelCounterUIVersion_, std::nullopt},
      {"ObstacleBreak", nullptr, &AbTests::obstacleBreakVersion_, std::nullopt},
      {"GoalPhysics", nullptr, &AbTests::goalPhysicsVersion_, std::nullopt},
      {"HardHead", nullptr, &AbTests::hardHeadVersion_, std::nullopt},
      {"PressStart", nullptr, &AbTests::pressStartVersion_, std::nullopt},
      {"Sound", nullptr, &AbTests::soundVersion_, std::nullopt},
      {"InitialBoost", nullptr, &AbTests::initialBoostVersion_, std::nullopt},
      {"Vibration", nullptr, &AbTests::vibrationVersion_, std::nullopt},
      {"SkinOpenLevel", nullptr, &AbTests::skinOpenLevel_, std::nullopt},
      {"Coin", nullptr, &AbTests::coinVersion_, std::nullopt},
      {"SimpleUi", nullptr, &AbTests::simpleUiVersion_, std::nullopt},
      {"Reward", nullptr, &AbTests::rewardVersion_, std::nullopt},
      // Read only when "PressStart" gives 0 (below).
      {"PressStart2", nullptr, &AbTests::pressStartVersion_, std::nullopt},
  };
  return reads;
}

const AbTests::FieldReadEntry* AbTests::FindFieldRead(std::string_view prefix) {
  for (const auto& r : FieldReads())
    if (r.prefix == prefix) return &r;
  return nullptr;
}

// Checks against the compiled name list rather than the registered entries, so it can be called
// before CreateEntries.
std::string AbTests::CheckOverride(std::string_view prefix, std::string_view value) {
  const bool registered = std::any_of(kSlotNames.begin(), kSlotNames.end(), [&](const AbTestSlotName& s) { return s.name == prefix; });
  if (!registered) {
    std::string known;
    for (const auto& s : kSlotNames) known += (known.empty() ? "" : ", ") + std::string(s.name);
    return "no A/B test \"" + std::string(prefix) + "\" in this build (tests: " + known + ")";
  }
  const FieldReadEntry* read = FindFieldRead(prefix);
  int32_t n = 0;
  // Only tests read into a number limit the value: "Coin" refuses "4.5", an empty text and
  // anything beyond 32 bits, but accepts 9, which is not among its groups. A test without a row in
  // FieldReads passes with any text.
  if (read && read->number && !AbTestValueList::TryToInt(value, n))
    return "the A/B test \"" + std::string(prefix) + "\" takes a whole number, not \"" + std::string(value) + "\"";
  return {};
}

// Registration is checked before the override, so forcing a test that has no entry does not set
// its field either.
void AbTests::Read(const AbTestValueList& values, const FieldReadEntry& read) {
  const auto* entry = Registered(read.prefix);
  if (!entry) return;
  const auto* forced = Forced(read.prefix);
  if (read.text) {
    this->*read.text = forced ? *forced : values.GetTestGroupStringValue(*entry);
  } else if (read.fallback) {
    // Passing the entry as a pointer bypasses its first group: InterstitialLevel gives 2 both for
    // an empty slot and for a stored value "x".
    this->*read.number = forced ? AbTestValueList::ToInt(*forced, *read.fallback)
                                : values.GetTestGroupIntValue(entry, *read.fallback);
  } else {
    // Here an empty slot reads the first group, and text that is no number, stored or forced,
    // becomes 0: Control3 gives 4 without a group, but 0 for a stored "Control3_x".
    this->*read.number = forced ? AbTestValueList::ToInt(*forced, 0) : values.GetTestGroupIntValue(*entry);
  }
}

void AbTests::FetchAssigned(const AbTestValueList& values) {
  // This loop only reports; Read applies the forced values. It tells an unregistered test from a
  // registered one that no field reads, such as Camera2.
  for (const auto& [prefix, value] : overrides_) {
    if (!FindEntry(prefix))
      engine::Log::Warning("AbTests: no test \"{}\" in this build; the forced value \"{}\" is ignored", prefix, value);
    else if (!FindFieldRead(prefix))
      engine::Log::Warning("AbTests: nothing in this build reads the test \"{}\"; forcing it to \"{}\" changes nothing",
                           prefix, value);
    else
      engine::Log::Info("AbTests: \"{}\" forced to \"{}\" for this run", prefix, value);
  }

  // PressStart2 writes the same field as PressStart, so reading it in this loop would overwrite
  // the older test's value. With neither group stored, PressStart gives 0 and PressStart2 then
  // gives 6. If PressStart reads 3, PressStart2 is not consulted, even when forced. Its row in
  // FieldReads must stay, because the lookup after the loop is dereferenced without a null check.
  for (const auto& read : FieldReads())
    if (read.prefix != "PressStart2") Read(values, read);
  // The older "PressStart" test gave way to "PressStart2" in another slot; an install without a
  // PressStart group reads 0 there and takes the newer test's value.
  if (pressStartVersion_ == 0) Read(values, *FindFieldRead("PressStart2"));
}
