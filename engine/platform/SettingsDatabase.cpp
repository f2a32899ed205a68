#include "engine/platform/SettingsDatabase.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KillPoint.h"

namespace engine {
namespace {

constexpr int kSchemaVersion = 1;
// A few kilobytes are stored; anything this large is not our file, and loading every row of it
// could exhaust memory.
constexpr long long kMaxFileBytes = 64ll << 20;
constexpr std::array<const char*, 3> kCompanions{"-wal", "-shm", "-journal"};

// Owns a connection until it is handed to a SettingsDatabase.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() {
    if (db) sqlite3_close_v2(db);
  }
  sqlite3* Release() {
    sqlite3* d = db;
    db = nullptr;
    return d;
  }
};

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Only a file that SQLite itself finds damaged or not a database at all is moved aside. Every
// other failure (locked, read-only, no permission, no file handles, disk full, I/O errors, a schema
// of another program or a later version) says nothing bad about the data in it, and moving a good
// file aside would look to the player like lost progress.
bool IsBroken(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why a path cannot hold the database without even opening it (SQLite would block on a FIFO and
// read a device as an empty database), or empty.
std::string UnusablePath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};  // absent: SQLite creates it (or says why not)
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (st.st_size > kMaxFileBytes) return fmt::format("it is {} bytes, far larger than settings can be", st.st_size);
  return {};
}

bool PathTaken(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// Renames the file and its companions to "<path>.corrupt-<stamp>[-n]" (companions keep their
// suffix after the new name, so SQLite still pairs them). All or nothing: a leftover -wal or
// -journal beside a fresh file would be replayed into it. Returns the new name, or empty.
std::string MoveAside(const std::string& path) {
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 2; PathTaken(target) || PathTaken(target + "-wal"); ++n) target = base + "-" + std::to_string(n);

  std::vector<std::pair<std::string, std::string>> moved;
  auto undo = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) std::rename(it->second.c_str(), it->first.c_str());
  };
  for (const char* suffix : kCompanions) {
    std::string from = path + suffix, to = target + suffix;
    if (!PathTaken(from)) continue;
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      Log::Error("Settings: cannot rename {} to {}: {}", from, to, std::strerror(errno));
      undo();
      return {};
    }
    moved.emplace_back(from, to);
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error("Settings: cannot rename {} to {}: {}", path, target, std::strerror(errno));
    undo();
    return {};
  }
  return target;
}

// The whole text, NUL bytes included.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

}  // namespace

// The outcome of one open: a checked connection, or why there is none.
struct SettingsDatabase::Attempt {
  std::unique_ptr<SettingsDatabase> database;
  int code = SQLITE_OK;
  std::string fault;

  static Attempt Failed(int code, std::string fault) { return {nullptr, code, std::move(fault)}; }
  static Attempt Failed(sqlite3* db, int code) { return Failed(code, sqlite3_errmsg(db)); }
};

SettingsDatabase::SettingsDatabase(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SettingsDatabase::~SettingsDatabase() {
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_}) sqlite3_finalize(s);
  // Closing the last connection checkpoints the log into the file and removes the -wal file.
  if (sqlite3_close_v2(db_) != SQLITE_OK) Log::Error("Settings: closing {} failed: {}", path_, sqlite3_errmsg(db_));
}

std::unique_ptr<SettingsDatabase> SettingsDatabase::Open(const std::string& rawPath, SettingsValues& loaded) {
  const std::string path = Absolute(rawPath);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty()) FileSystem::CreateDirectories(folder);  // a failure shows up in the open below

  if (std::string why = UnusablePath(path); !why.empty()) {
    Log::Error("Settings: cannot use {}: {}; it is left alone and settings are kept in memory for this session",
               path, why);
    return nullptr;
  }
  Attempt first = TryOpen(path, loaded);
  if (first.database) return std::move(first.database);
  if ((first.code & 0xff) == SQLITE_READONLY && !loaded.empty()) {
    Log::Error("Settings: {} is read-only: its settings are used, but nothing is saved this session", path);
    return nullptr;
  }
  loaded.clear();
  if (!IsBroken(first.code) || !PathTaken(path)) {
    Log::Error("Settings: cannot use {}: {}; it is left alone and settings are kept in memory for this session",
               path, first.fault);
    return nullptr;
  }
  std::string aside = MoveAside(path);
  if (aside.empty()) {
    Log::Error("Settings: {} is unusable ({}) and cannot be moved aside; settings are kept in memory for this session",
               path, first.fault);
    return nullptr;
  }
  Log::Error("Settings: {} is unusable ({}); moved it to {} and started a fresh database", path, first.fault, aside);

  Attempt fresh = TryOpen(path, loaded);
  if (fresh.database) return std::move(fresh.database);
  loaded.clear();
  Log::Error("Settings: cannot create {}: {}; settings are kept in memory for this session", path, fresh.fault);
  return nullptr;
}

SettingsDatabase::Attempt SettingsDatabase::TryOpen(const std::string& path, SettingsValues& loaded) {
  Connection c;
  int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return Attempt::Failed(rc, c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, 1000);
  // Until the file has passed the checks, closing must not fold a log into it: a broken file is
  // kept as it was found.
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  {
    Statement check;
    rc = sqlite3_prepare_v2(c.db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (rc != SQLITE_OK) return Attempt::Failed(c.db, rc);
    std::string problems;
    while ((rc = sqlite3_step(check.stmt)) == SQLITE_ROW) {
      std::string line = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
      if (line != "ok") problems += (problems.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE) return Attempt::Failed(c.db, rc);
    if (!problems.empty()) return Attempt::Failed(SQLITE_CORRUPT, "quick_check: " + problems);
  }
  // A read-only file is still read, so the session shows the player's progress; Open then keeps
  // the values without a database to write to.
  const bool readOnly = sqlite3_db_readonly(c.db, "main") == 1;
  auto readOnlyFailure = [] { return Attempt::Failed(SQLITE_READONLY, "the file is read-only"); };

  int version = -1;
  int objects = -1;
  {
    Statement s;
    rc = sqlite3_prepare_v2(c.db, "SELECT (SELECT user_version FROM pragma_user_version), "
                                  "(SELECT count(*) FROM sqlite_schema)", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) return Attempt::Failed(c.db, rc);
    version = sqlite3_column_int(s.stmt, 0);
    objects = sqlite3_column_int(s.stmt, 1);
  }
  if (version == 0 && objects == 0) {
    if (readOnly) return readOnlyFailure();
    rc = sqlite3_exec(c.db,
                      "BEGIN IMMEDIATE;"
                      "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                      "PRAGMA user_version = 1;"
                      "COMMIT;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Attempt::Failed(c.db, rc);
  } else if (version != kSchemaVersion) {
    return Attempt::Failed(SQLITE_FORMAT, fmt::format("unknown schema (version {}, {} objects)", version, objects));
  }

  {
    // The schema version alone could be anyone's; the table must also be ours.
    Statement rows;
    rc = sqlite3_prepare_v2(c.db, "SELECT key, value FROM settings", -1, &rows.stmt, nullptr);
    if (rc != SQLITE_OK) return Attempt::Failed(SQLITE_FORMAT, std::string("unknown schema: ") + sqlite3_errmsg(c.db));
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
      std::string key = ColumnText(rows.stmt, 0);
      int type = sqlite3_column_type(rows.stmt, 1);
      if (type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(rows.stmt, 1);
        if (v >= INT_MIN && v <= INT_MAX) {
          loaded[key] = static_cast<int>(v);
          continue;
        }
      } else if (type == SQLITE_TEXT) {
        loaded[key] = ColumnText(rows.stmt, 1);
        continue;
      }
      Log::Warning("Settings: {} holds a value under \"{}\" that is not an int or a string; ignored", path, key);
    }
    if (rc != SQLITE_DONE) return Attempt::Failed(c.db, rc);
  }
  if (readOnly) return readOnlyFailure();
  // Only a file that has proved to be ours is switched to the write-ahead log (which rewrites its
  // header): a foreign file is left byte for byte as it was.
  {
    Statement mode;
    rc = sqlite3_prepare_v2(c.db, "PRAGMA journal_mode=WAL", -1, &mode.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode.stmt);
    if (rc != SQLITE_ROW) return Attempt::Failed(c.db, rc);
    std::string journal = reinterpret_cast<const char*>(sqlite3_column_text(mode.stmt, 0));
    if (journal != "wal") Log::Warning("Settings: {} cannot use a WAL journal; using \"{}\"", path, journal);
  }
  rc = sqlite3_exec(c.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Attempt::Failed(c.db, rc);

  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(path, c.Release()));
  if (!database->Prepare()) return Attempt::Failed(database->db_, sqlite3_errcode(database->db_));
  return {std::move(database), SQLITE_OK, {}};
}

bool SettingsDatabase::Prepare() {
  struct Text {
    sqlite3_stmt** statement;
    const char* sql;
  };
  for (auto [statement, sql] : {
           Text{&begin_, "BEGIN IMMEDIATE"},
           Text{&commit_, "COMMIT"},
           Text{&rollback_, "ROLLBACK"},
           Text{&upsert_, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
           Text{&delete_, "DELETE FROM settings WHERE key = ?1"},
           Text{&deleteAll_, "DELETE FROM settings"},
       }) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) return false;
  }
  return true;
}

// Steps a statement to its end and makes it ready for the next use.
bool SettingsDatabase::Run(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) lastFault_ = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool SettingsDatabase::Write(bool clearAll, const SettingsKeys& changed, const SettingsValues& values, bool synced) {
  // Texts are bound without a copy: they outlive the step, and Run unbinds them.
  auto write = [&] {
    if (synced != synced_) {
      if (sqlite3_exec(db_, synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                       nullptr) != SQLITE_OK) {
        lastFault_ = sqlite3_errmsg(db_);
        return false;
      }
      synced_ = synced;
    }
    if (!Run(begin_)) return false;
    if (clearAll && !Run(deleteAll_)) return false;
    for (const std::string& key : changed) {
      auto it = values.find(key);
      sqlite3_stmt* s = it == values.end() ? delete_ : upsert_;
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (it != values.end()) {
        if (const int* number = std::get_if<int>(&it->second)) {
          sqlite3_bind_int64(s, 2, *number);
        } else {
          const std::string& text = std::get<std::string>(it->second);
          sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
      }
      if (!Run(s)) return false;
    }
    KillPoint::Pass("settings-commit");  // a test may end the process with the transaction open
    return Run(commit_);
  };
  if (write()) return true;
  std::string fault = lastFault_;
  if (!sqlite3_get_autocommit(db_)) Run(rollback_);
  Log::Error("Settings: saving to {} failed: {}; the changes stay pending", path_, fault);
  return false;
}

}  // namespace engine
