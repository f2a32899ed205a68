// Values read back from the settings: the stored A/B group texts (one per line), which name the
// tables to load, and the stored level index, which names the level.
#include "FuzzTarget.h"

#include "data/FailTextTable.h"
#include "data/LevelTable.h"
#include "data/SkinTable.h"
#include "engine/assets/Assets.h"
#include "game/Main.h"
#include "services/AbTestValueList.h"
#include "services/AbTests.h"

#include <cstring>

// Uses every input twice: the first four bytes, if there are that many, become the level index,
// and the whole input, those bytes included, is split into the group texts. AbTests turns the
// groups into table names, the loaders take those names, and the level table, if one loads,
// supplies the level names that the index, which can be negative or huge, picks from.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    return true;
  }();
  (void)ready;
  int32_t levelIndex = 0;
  if (size >= 4) std::memcpy(&levelIndex, data, 4);
  std::vector<std::string> groups;
  std::string_view text = fuzz::Text(data, size);
  // The `<=` keeps empty pieces: no input at all gives one empty group, and "a\n" gives "a" and
  // "". The last piece sets start to size + 1, which ends the loop.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    groups.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  AbTests tests;
  (void)tests.CreateEntries();
  tests.FetchAssigned(Dovra::HyperCasual::AbTestValueList(&groups));
  auto levels = LevelTable::LoadOrDefault(tests.LevelTableName());
  LevelTable::LoadLongOrDefault(tests.LongLevelTableName());
  FailTextTable::LoadOrDefault(tests.LevelFailTextTableName());
  if (auto skins = SkinTable::LoadOrDefault(tests.SkinTableName()))
    skins->SetPriceMultiply(SkinTable::PriceMultiplyFor(tests.CoinVersion()));
  if (levels) {
    const std::string& name = Main::LevelNameAt(levels->LevelNames(), levelIndex);
    (void)engine::Assets::Exists("Levels/" + name);
  }
  return 0;
}
