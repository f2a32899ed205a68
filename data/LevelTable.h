#pragma once
// The level names of the normal or the long sequence, in play order. Each name is a level
// template under "Levels/" (normal table) or "LongLevels/" (long table).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LevelTable {
 public:
  static constexpr std::string_view kPrefix = "LevelTables/LevelTable_";
  static constexpr std::string_view kLongPrefix = "LevelTables/LevelTable_Long_";

  std::vector<std::string> levelNames;

  const std::vector<std::string>& LevelNames() const { return levelNames; }

  // The table at kPrefix + name ("Default" for an empty name); null when it is missing or
  // malformed.
  static std::shared_ptr<LevelTable> Load(std::string_view name);
  // The same under kLongPrefix.
  static std::shared_ptr<LevelTable> LoadLong(std::string_view name);

  // Load(name), else the "Default" table after the warning the game has always given; null only
  // when "Default" is missing too.
  static std::shared_ptr<LevelTable> LoadOrDefault(std::string_view name);
  static std::shared_ptr<LevelTable> LoadLongOrDefault(std::string_view name);

  // Drops names that cannot form a resource path, with an error naming the table. A table
  // without names stays usable: the game then keeps its built-in list.
  bool Validate(const std::string& resourcePath);

  template <class V>
  void Reflect(V& v) {
    v("levelNames", levelNames);
  }
};
