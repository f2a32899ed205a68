/*
 * Loads a table of messages by name, falling back to the default one, and strips blank entries.
 */
#include "data/FailTextTable.h"

#include "data/TableAsset.h"

#include <algorithm>

std::shared_ptr<FailTextTable> FailTextTable::Load(std::string_view name) {
  return data::LoadTableAsset<FailTextTable>(kPrefix, data::TableName(name));
}

std::shared_ptr<FailTextTable> FailTextTable::LoadOrDefault(std::string_view name) {
  if (auto table = Load(name)) return table;
  engine::Log::Warning("FailTextTableが見つからなかったのでDefaultを使います");
  // This can be null as well, so callers must check the result.
  return Load(data::kDefaultTableName);
}

bool FailTextTable::Validate(const std::string& resourcePath) {
  size_t before = texts.size();
  // An empty string has no such character either, so it goes too.
  std::erase_if(texts, [](const std::string& t) { return t.find_first_not_of(" \t\r\n") == std::string::npos; });
  if (texts.size() != before)
    engine::Log::Warning("Tables: \"{}\" has {} blank text(s); skipped", resourcePath, before - texts.size());
  return true;
}
