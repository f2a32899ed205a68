/*
 * Joins prefix and name into a resource path and fetches the text behind it through Assets;
 * LoadTableAsset then passes text and path on to ParseTable, which needs the path for its
 * messages.
 */
#include "data/TableAsset.h"

#include "engine/platform/FileSystem.h"
#include "engine/assets/Assets.h"

namespace data {

std::string TableName(std::string_view name) {
  return name.empty() ? std::string(kDefaultTableName) : std::string(name);
}

std::shared_ptr<engine::TextAsset> ReadTableText(std::string_view prefix, std::string_view name,
                                                 std::string& resourcePath) {
  // Set before the name check, so the caller has the path after a refusal as well.
  resourcePath = std::string(prefix) + std::string(name);
  // The check covers the name alone, as the table prefixes contain a '/' of their own.
  if (!engine::FileSystem::IsPlainName(name)) {
    engine::Log::Error("Tables: refused table name \"{}\" for \"{}\" (not a plain name)", name, prefix);
    return nullptr;
  }
  return engine::Assets::TryLoad<engine::TextAsset>(resourcePath);
}

void LogMalformedTable(const std::string& resourcePath, const std::string& error) {
  engine::Log::Error("Tables: \"{}\" ({}/{}.json) is malformed: {}", resourcePath, engine::Assets::Root(),
                     resourcePath, error);
}

}  // namespace data
