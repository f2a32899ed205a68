#pragma once
// The SQLite side of Settings (see Settings.h for the behaviour): opening and checking the file,
// moving a broken one aside, loading every row and writing changes in one durable transaction.
// Not thread-safe; Settings serialises the calls.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using SettingsValue = std::variant<int, std::string>;
using SettingsValues = std::unordered_map<std::string, SettingsValue>;
using SettingsKeys = std::unordered_set<std::string>;

class SettingsDatabase {
 public:
  // Opens the file (creating it and its folder) and fills loaded with its rows. Null when no usable
  // file can be had; the reason is logged.
  static std::unique_ptr<SettingsDatabase> Open(const std::string& path, SettingsValues& loaded);
  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // One transaction: with clearAll every row goes first; then each changed key is written from
  // values, or deleted when values does not hold it. All or nothing; false is logged. With
  // `synced` the commit returns after the log reached the disk, else once it is in the log.
  bool Write(bool clearAll, const SettingsKeys& changed, const SettingsValues& values, bool synced = true);

  const std::string& Path() const { return path_; }

 private:
  struct Attempt;
  SettingsDatabase(std::string path, sqlite3* db);
  static Attempt TryOpen(const std::string& path, SettingsValues& loaded);
  bool Prepare();
  bool Run(sqlite3_stmt* statement);

  std::string path_;
  std::string lastFault_;  // the message of the last failed step
  sqlite3* db_ = nullptr;
  bool synced_ = true;  // the connection's synchronous setting is FULL (else NORMAL)
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
