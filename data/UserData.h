#pragma once
// The player's saved game data: coin balance and lifetime total, owned skins, the coins already
// collected in the current level of each sequence, and the time of the last rewarded
// advertisement, from which the three-minute rewarded effect follows.
//
// Stored form: the JSON object of the fields below, in this order, under these names (the system
// service keeps the text inside its own save record). The three lists may be missing in a fresh
// record; a missing list is written as null and reads back as missing, and Migration() creates
// them, so a saved record normally has all three.
//
// The reward time is stored as 100-nanosecond ticks of the local wall-clock time since
// 1970-01-01 00:00:00, without time-zone conversion; 0 means never.

#include "data/SkinTable.h"
#include "engine/core/Json.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace userdata_json {

// Lets an optional list take part in the record's reflection: null or absent is "missing".
struct OptionalIds {
  std::optional<std::vector<int32_t>>* list;
};
void WriteValue(engine::json::Json& j, const OptionalIds& ids);
bool ReadValue(const engine::json::Json& j, OptionalIds& ids, engine::json::ReadContext& c);
// Keeps the ids that can be read and drops the others.
void ReadValueSalvaging(const engine::json::Json& j, OptionalIds& ids, engine::json::ReadContext& c,
                        std::vector<std::string>& problems);

}  // namespace userdata_json

class UserData {
 public:
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  using LocalTime = std::chrono::local_time<Ticks>;
  using IdList = std::optional<std::vector<int32_t>>;

  // The format version that Migration() writes.
  static constexpr int32_t Version = 1;
  static constexpr std::chrono::minutes kRewardedEffectDuration{3};

  int32_t version = 0;
  int32_t coins = 0;
  int32_t totalCoins = 0;
  IdList unlockedSkinIds;
  IdList alreadyGotCoinIdsTemporaryNormalLevel;
  IdList alreadyGotCoinIdsTemporaryLongLevel;
  int64_t lastRewardedReceivedTimeAtTicksFromUnixEpoch = 0;

  int32_t Coins() const { return coins; }
  int32_t TotalCoins() const { return totalCoins; }

  LocalTime LastRewardedReceivedTime() const;
  void SetLastRewardedReceivedTime(LocalTime when);
  LocalTime RewardedEffectEndTime() const { return LastRewardedReceivedTime() + kRewardedEffectDuration; }
  bool HasLastRewardedReceivedTime() const { return lastRewardedReceivedTimeAtTicksFromUnixEpoch != 0; }
  // From the reward until three minutes later, by the local wall clock at the moment of asking.
  // A reward time later than now (the clock was set back, or the time zone moved west) does not
  // count: otherwise turning the clock back would stretch the effect by as much.
  bool EnableRewardedEffect() const;

  // The local wall-clock time now, from engine::Time::UtcNow() and the local offset.
  static LocalTime LocalNow();

  // Brings a loaded record up to date, then calls `save`: creates the owned-skin list from the
  // skin table's free entries (Price 0, after the price multiplier) and the coin-id lists empty
  // when they are missing, and sets the format version. Present lists are left alone, so skins
  // that a later table makes free are not handed to existing players. Without a skin table the
  // owned-skin list stays missing, so that a later start with a table still fills it.
  void Migration(const SkinTable* skinTable, const std::function<void()>& save);

  // Appends without a duplicate check; callers ask IsUnlockedSkin first.
  void UnlockSkin(int32_t skinId);
  bool IsUnlockedSkin(int32_t skinId) const;

  // A coin with this id was collected in the current level of the sequence.
  void GetCoin(int32_t id, bool longLevel);
  bool HasCoinId(int32_t id, bool longLevel) const;
  void ResetTemporaryCoins(bool longLevel);

  // Payout: adds to the balance and the lifetime total. A negative amount is refused (logged),
  // since the total never decreases.
  void AddCoin(int32_t amount);
  // Spends from the balance only; the caller checks the balance first. A negative count is
  // refused (logged): it would create coins.
  void UseCoin(int32_t count);
  void UpdateCoinCountForDebug(int32_t count) { coins = count; }

  // The stored form, and back. FromStored gives a fresh record for an empty text; of a text that
  // cannot be read whole it keeps every field that can be read (a bad value costs that value
  // only, a bad id only that id), logging what was left out together with the text. `problems`,
  // when given, receives what was left out.
  std::string ToJson() const;
  static UserData FromStored(std::string_view text, std::vector<std::string>* problems = nullptr);

  template <class V>
  void Reflect(V& v) {
    userdata_json::OptionalIds unlocked{&unlockedSkinIds};
    userdata_json::OptionalIds normal{&alreadyGotCoinIdsTemporaryNormalLevel};
    userdata_json::OptionalIds longLevel{&alreadyGotCoinIdsTemporaryLongLevel};
    v("version", version);
    v("coins", coins);
    v("totalCoins", totalCoins);
    v("unlockedSkinIds", unlocked);
    v("alreadyGotCoinIdsTemporaryNormalLevel", normal);
    v("alreadyGotCoinIdsTemporaryLongLevel", longLevel);
    v("lastRewardedReceivedTimeAtTicksFromUnixEpoch", lastRewardedReceivedTimeAtTicksFromUnixEpoch);
  }

 private:
  IdList& CoinIds(bool longLevel) { return longLevel ? alreadyGotCoinIdsTemporaryLongLevel : alreadyGotCoinIdsTemporaryNormalLevel; }
  const IdList& CoinIds(bool longLevel) const {
    return longLevel ? alreadyGotCoinIdsTemporaryLongLevel : alreadyGotCoinIdsTemporaryNormalLevel;
  }
};
