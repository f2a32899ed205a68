#pragma once
// The skins offered in the skin lists, in display order; the first entry is the starting skin.
// An entry's price is multiplied once after loading by the coin economy of the player's A/B
// group (SetPriceMultiply); the multiplier is run-time state and never stored.
//
// The thumbnail is kept as the resource path of its picture ("SkinThumbnails/Jetpack"): the
// skin lists load it when they show the entry, so the table stays plain data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SkinTable {
 public:
  static constexpr std::string_view kPrefix = "SkinTables/SkinTable_";
  // The table name asked for when the A/B test names none.
  static constexpr std::string_view kUnnamedTableName = "6";

  class Entry {
   public:
    int32_t conditionLevel = 0;
    int32_t price = 0;
    std::string thumbnail;
    int32_t playerTemplateId = 0;

    int32_t ConditionLevel() const { return conditionLevel; }
    const std::string& Thumbnail() const { return thumbnail; }
    int32_t PlayerTemplateId() const { return playerTemplateId; }
    // price x multiplier, kept within [0, INT32_MAX] so that a large price cannot wrap into a
    // negative one (spending a negative price would hand out coins).
    int32_t Price() const;
    int32_t PriceMultiply() const { return priceMultiply_; }
    void SetPriceMultiply(int32_t multiply) { priceMultiply_ = multiply; }

    template <class V>
    void Reflect(V& v) {
      v("conditionLevel", conditionLevel);
      v("price", price);
      v("thumbnail", thumbnail);
      v("playerTemplateId", playerTemplateId);
    }

   private:
    // 1 until set, so that a table whose multiplier was never set shows its base prices rather
    // than making every skin free.
    int32_t priceMultiply_ = 1;
  };

  std::vector<Entry> entries;

  const std::vector<Entry>& Entries() const { return entries; }
  void SetPriceMultiply(int32_t multiply);

  // The multiplier of the coin economy: 1 for CoinVersion <= 1, 3 for 2, 10 for 3, 30 above.
  static int32_t PriceMultiplyFor(int32_t coinVersion);

  // The table at kPrefix + name, the name taken as it is; null when missing or malformed.
  static std::shared_ptr<SkinTable> Load(std::string_view name);
  // The game's choice: the A/B test's name (kUnnamedTableName when empty), else "Default",
  // without a warning since a build may leave the skin test out on purpose.
  static std::shared_ptr<SkinTable> LoadOrDefault(std::string_view abTestName);

  // A skin list needs at least one entry, and a negative price would pay the player for a
  // purchase, so a table without entries is refused and entries with negative prices are
  // dropped; a thumbnail path that would leave the resource root is cleared. Logged.
  bool Validate(const std::string& resourcePath);

  template <class V>
  void Reflect(V& v) {
    v("entries", entries);
  }
};
