/*
 * Loads the skin list and applies the price multiplier of a coin version to it. Validate runs
 * during loading and sees the base prices; SetPriceMultiply later copies the factor into each
 * entry. Price computes the product on every call and leaves the base price alone, so setting the
 * multiplier again replaces the old factor and does not compound it.
 */
#include "data/SkinTable.h"

#include "data/TableAsset.h"
#include "engine/assets/Assets.h"

#include <algorithm>
#include <limits>

int32_t SkinTable::Entry::Price() const {
  // Widened before multiplying: 100,000,000 x 30 is 3,000,000,000, which int32 cannot hold; the
  // clamp makes it 2,147,483,647.
  int64_t p = int64_t{price} * int64_t{priceMultiply_};
  return static_cast<int32_t>(std::clamp<int64_t>(p, 0, std::numeric_limits<int32_t>::max()));
}

void SkinTable::SetPriceMultiply(int32_t multiply) {
  for (auto& e : entries) e.SetPriceMultiply(multiply);
}

int32_t SkinTable::PriceMultiplyFor(int32_t coinVersion) {
  if (coinVersion <= 1) return 1;
  if (coinVersion == 2) return 3;
  if (coinVersion == 3) return 10;
  return 30;
}

std::shared_ptr<SkinTable> SkinTable::Load(std::string_view name) {
  return data::LoadTableAsset<SkinTable>(kPrefix, name);
}

std::shared_ptr<SkinTable> SkinTable::LoadOrDefault(std::string_view abTestName) {
  if (auto table = Load(abTestName.empty() ? kUnnamedTableName : abTestName)) return table;
  return Load(data::kDefaultTableName);
}

bool SkinTable::Validate(const std::string& resourcePath) {
  for (size_t i = 0; i < entries.size(); ++i) {
    auto& e = entries[i];
    if (!e.thumbnail.empty() && !engine::Assets::IsSafePath(e.thumbnail)) {
      engine::Log::Error("Tables: \"{}\" entry {} (skin {}) has the thumbnail path \"{}\", which leaves the resource "
                         "root; no thumbnail",
                         resourcePath, i, e.playerTemplateId, e.thumbnail);
      e.thumbnail.clear();
    }
    if (e.price < 0)
      engine::Log::Error("Tables: \"{}\" entry {} (skin {}) has the negative price {}; skipped", resourcePath, i,
                         e.playerTemplateId, e.price);
  }
  // Erased after the loop, so that the index in the messages above is the position in the table as
  // loaded.
  std::erase_if(entries, [](const Entry& e) { return e.price < 0; });
  // Checked after the erase, so a table with nothing but negative prices is refused too.
  if (entries.empty()) {
    engine::Log::Error("Tables: \"{}\" has no usable skin entry; refused", resourcePath);
    return false;
  }
  return true;
}
