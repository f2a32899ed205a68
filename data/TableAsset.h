#pragma once
// The A/B-switched tables are JSON records stored as text assets: "LevelTables/LevelTable_pexa4ma20"
// is assets/LevelTables/LevelTable_pexa4ma20.json. Loading one never throws: a missing table
// yields null quietly (the caller decides whether that deserves a warning and which fallback to
// use), while an unsafe name or a malformed table yields null with an error naming the file.

#include "engine/assets/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <string_view>

namespace data {

inline constexpr std::string_view kDefaultTableName = "Default";

// An empty name stands for the "Default" table.
std::string TableName(std::string_view name);

// The text of the table asset at prefix + name (taken as it is); null when absent or when the name
// is unsafe (logged). `resourcePath` receives the path that was asked for.
std::shared_ptr<engine::TextAsset> ReadTableText(std::string_view prefix, std::string_view name,
                                                 std::string& resourcePath);

void LogMalformedTable(const std::string& resourcePath, const std::string& error);

// The table in `text` (the asset at `resourcePath`), checked; null with an error when malformed.
template <class T>
std::shared_ptr<T> ParseTable(std::string_view text, const std::string& resourcePath) {
  auto table = std::make_shared<T>();
  std::string error;
  if (!engine::json::FromJson(text, *table, &error)) {
    LogMalformedTable(resourcePath, error);
    return nullptr;
  }
  if (!table->Validate(resourcePath)) return nullptr;
  return table;
}

template <class T>
std::shared_ptr<T> LoadTableAsset(std::string_view prefix, std::string_view name) {
  std::string path;
  auto text = ReadTableText(prefix, name, path);
  if (!text) return nullptr;
  return ParseTable<T>(text->Text(), path);
}

}  // namespace data
