// Tables: the same text read as each of the level, fail-text and skin tables.
#include "FuzzTarget.h"

#include "data/FailTextTable.h"
#include "data/LevelTable.h"
#include "data/SkinTable.h"
#include "data/TableAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const auto text = fuzz::Text(data, size);
  data::ParseTable<LevelTable>(text, "LevelTables/LevelTable_Fuzz");
  data::ParseTable<FailTextTable>(text, "FailTextTables/FailTextTable_Fuzz");
  if (auto skins = data::ParseTable<SkinTable>(text, "SkinTables/SkinTable_Fuzz")) {
    skins->SetPriceMultiply(30);
    for (const auto& e : skins->Entries()) (void)e.Price();
  }
  return 0;
}
