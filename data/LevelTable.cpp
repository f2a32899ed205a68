/*
 * Turns a table name into a list of level names. The loaders differ in path prefix only; the
 * shared table code parses the JSON and runs Validate on the result before the caller gets it. The
 * OrDefault variants make a second attempt with the default name when the first gives null.
 */
#include "data/LevelTable.h"

#include "engine/platform/FileSystem.h"
#include "data/TableAsset.h"

#include <algorithm>

std::shared_ptr<LevelTable> LevelTable::Load(std::string_view name) {
  return data::LoadTableAsset<LevelTable>(kPrefix, data::TableName(name));
}

std::shared_ptr<LevelTable> LevelTable::LoadLong(std::string_view name) {
  return data::LoadTableAsset<LevelTable>(kLongPrefix, data::TableName(name));
}

std::shared_ptr<LevelTable> LevelTable::LoadOrDefault(std::string_view name) {
  if (auto table = Load(name)) return table;
  engine::Log::Warning("LevelTableが見つからなかったのでDefaultを使います");
  return Load(data::kDefaultTableName);
}

std::shared_ptr<LevelTable> LevelTable::LoadLongOrDefault(std::string_view name) {
  if (auto table = LoadLong(name)) return table;
  engine::Log::Warning("LongLevelTableが見つからなかったのでDefaultを使います");
  return LoadLong(data::kDefaultTableName);
}

bool LevelTable::Validate(const std::string& resourcePath) {
  std::erase_if(levelNames, [&](const std::string& n) {
    if (engine::FileSystem::IsPlainName(n)) return false;
    engine::Log::Error("Tables: \"{}\" lists the level name \"{}\", which is not a plain name; skipped", resourcePath,
                       n);
    return true;
  });
  // True even when every name was dropped, so ParseTable hands out the table and not null.
  return true;
}
