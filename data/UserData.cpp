/*
 * Holds the rules of the player's record and its conversion to and from JSON. FromStored reads the
 * text field by field through Reflect, where the OptionalIds overloads below deal with lists that
 * may be missing; Migration then creates the missing ones. A missing list and an empty one differ:
 * Migration fills missing owned skins from the table, but takes an empty list as the player's real
 * state.
 */
#include "data/UserData.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <limits>

namespace userdata_json {

void WriteValue(engine::json::Json& j, const OptionalIds& ids) {
  // Two levels: ids.list points at the record's member, as set up in Reflect, and the optional
  // behind it may be empty.
  if (!*ids.list) {
    j = nullptr;
    return;
  }
  engine::json::WriteValue(j, **ids.list);
}

bool ReadValue(const engine::json::Json& j, OptionalIds& ids, engine::json::ReadContext& c) {
  if (j.is_null()) {
    ids.list->reset();
    return true;
  }
  // Read into a local first, so that a failed read leaves the record's list as it was.
  std::vector<int32_t> values;
  if (!engine::json::ReadValue(j, values, c)) return false;
  *ids.list = std::move(values);
  return true;
}

void ReadValueSalvaging(const engine::json::Json& j, OptionalIds& ids, engine::json::ReadContext& c,
                        std::vector<std::string>& problems) {
  if (j.is_null()) {
    ids.list->reset();
    return;
  }
  if (!j.is_array()) {
    // The list is left untouched here; in a fresh record it therefore stays missing, and Migration
    // creates it.
    c.Fail("expected an array of ids");
    problems.push_back(c.error);
    // The message is now in problems; left in the context, it would linger while later values are
    // read.
    c.error.clear();
    return;
  }
  std::vector<int32_t> values;
  engine::json::ReadSalvaging(j, values, c, problems);
  *ids.list = std::move(values);
}

}  // namespace userdata_json

namespace {

// Balances stay within int32 however long a player collects.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Summed in 64 bits: 2,147,483,647 + 1 would overflow int32, and here stays at 2,147,483,647.
  int64_t sum = int64_t{a} + int64_t{b};
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Contains(const UserData::IdList& list, int32_t id) {
  return list && std::find(list->begin(), list->end(), id) != list->end();
}

}  // namespace

UserData::LocalTime UserData::LastRewardedReceivedTime() const {
  return LocalTime(Ticks(lastRewardedReceivedTimeAtTicksFromUnixEpoch));
}

void UserData::SetLastRewardedReceivedTime(LocalTime when) {
  lastRewardedReceivedTimeAtTicksFromUnixEpoch = when.time_since_epoch().count();
}

bool UserData::EnableRewardedEffect() const {
  if (!HasLastRewardedReceivedTime()) return false;
  LocalTime now = LocalNow();
  // The start counts and the end does not: a reward at 12:00:00 is active until just before
  // 12:03:00.
  return LastRewardedReceivedTime() <= now && now < RewardedEffectEndTime();
}

UserData::LocalTime UserData::LocalNow() {
  auto utc = engine::Time::UtcNow();
  auto offset = std::chrono::seconds(engine::Time::LocalUtcOffsetSeconds(utc));
  // Adding the offset turns UTC into wall-clock time: 10:00 UTC with an offset of 3600 seconds
  // becomes 11:00.
  return LocalTime(std::chrono::duration_cast<Ticks>(utc.time_since_epoch()) + offset);
}

void UserData::Migration(const SkinTable* skinTable, const std::function<void()>& save) {
  if (!unlockedSkinIds) {
    if (skinTable) {
      // Created before the search for free skins, so a table without any leaves an empty list,
      // which later calls no longer fill. Price() includes the multiplier, so that has to be set
      // before this runs.
      unlockedSkinIds.emplace();
      for (const auto& e : skinTable->Entries())
        if (e.Price() == 0) unlockedSkinIds->push_back(e.PlayerTemplateId());
    } else {
      engine::Log::Warning("UserData.Migration: no skin table; the owned skins stay unset");
    }
  }
  if (!alreadyGotCoinIdsTemporaryNormalLevel) alreadyGotCoinIdsTemporaryNormalLevel.emplace();
  if (!alreadyGotCoinIdsTemporaryLongLevel) alreadyGotCoinIdsTemporaryLongLevel.emplace();
  // A record that already carries a higher version keeps its number.
  if (version <= 0) version = Version;
  if (save) save();
}

void UserData::UnlockSkin(int32_t skinId) {
  if (!unlockedSkinIds) unlockedSkinIds.emplace();
  unlockedSkinIds->push_back(skinId);
}

bool UserData::IsUnlockedSkin(int32_t skinId) const { return Contains(unlockedSkinIds, skinId); }

void UserData::GetCoin(int32_t id, bool longLevel) {
  auto& list = CoinIds(longLevel);
  if (!list) list.emplace();
  // Nothing filters duplicates: a second call with the same id pays again. HasCoinId tells whether
  // the id is already listed.
  list->push_back(id);
  coins = SaturatingAdd(coins, 1);
  totalCoins = SaturatingAdd(totalCoins, 1);
}

bool UserData::HasCoinId(int32_t id, bool longLevel) const { return Contains(CoinIds(longLevel), id); }

// Replaces the list with an empty one, creating it if it was missing; the coins already paid stay
// in the balance.
void UserData::ResetTemporaryCoins(bool longLevel) { CoinIds(longLevel).emplace(); }

void UserData::AddCoin(int32_t amount) {
  if (amount < 0) {
    engine::Log::Warning("UserData.AddCoin: refused the negative amount {}", amount);
    return;
  }
  coins = SaturatingAdd(coins, amount);
  totalCoins = SaturatingAdd(totalCoins, amount);
}

void UserData::UseCoin(int32_t count) {
  if (count < 0) {
    engine::Log::Warning("UserData.UseCoin: refused the negative count {}", count);
    return;
  }
  // Negating cannot overflow, since count is at least 0 here. The result may go below zero: 5
  // coins less 8 gives -3.
  coins = SaturatingAdd(coins, -count);
}

std::string UserData::ToJson() const { return engine::json::ToJson(*this); }

UserData UserData::FromStored(std::string_view text, std::vector<std::string>* problems) {
  UserData data;
  // Returns before problems is touched, so the caller's vector keeps its old contents.
  if (text.empty()) return data;
  std::vector<std::string> found;
  bool any = engine::json::FromJsonSalvaging(text, data, found);
  if (!found.empty()) {
    engine::Log::Exception(fmt::format("UserData: the stored record cannot be read whole ({}); {}. Text: {}",
                                       engine::json::JoinProblems(found),
                                       any ? "kept what could be read" : "starting afresh", text));
  }
  // Moved only after the log message has used the list. It replaces the caller's contents, with an
  // empty list when all went well.
  if (problems) *problems = std::move(found);
  return any ? data : UserData{};
}
