#pragma once
// Persisted key-value settings: integers and strings under text keys, kept in one SQLite database
// file ("settings.sqlite3" in the persistent data folder).
//
// Write-back cache: Open loads every row into memory; reads and writes touch only that map (no
// SQLite call, no I/O), and Flush writes the keys changed since the last flush in one transaction
// (WAL journal). A durable flush returns after the log is synced to the disk (synchronous=FULL);
// a committed flush returns once the commit is in the log (synchronous=NORMAL, no fsync): the
// operating system holds it, so it survives the process being killed at any moment, while a power
// cut or a system crash before the next durable flush may roll the newest committed transactions
// back (never a half transaction: the file stays consistent). A durable flush also makes every
// committed one before it durable, since the log is one file synced as a whole. A flush that is
// durable soon commits the same way and has the log synced on a worker thread a tenth of a second
// later, so the caller never waits on the disk: a power cut within that moment is all that can
// still take it back.
// The data are a few dozen keys and a few kilobytes, so holding them costs nothing, and a frame
// never waits on the disk unless it flushes. An open transaction held between flushes was the
// other way: it keeps a write lock on the file for the whole session and still pays an SQLite
// statement per read. What was set but not flushed is lost if the process dies; the destructor
// flushes, so a normal exit keeps it.
//
// Types: a key holds one value, an int or a string. Setting either type replaces whatever the key
// held. GetInt of a key that holds a string (and GetString of an int) returns the default, as for a
// missing key; HasKey is true for both.
//
// Broken files: a file that SQLite reports as corrupt or as not a database (or that fails
// "PRAGMA quick_check") is renamed to "<file>.corrupt-<UTC time>" (with its -wal, -shm and
// -journal companions renamed to match, so the copy still opens) and kept for inspection; an
// error names the file and the fault, and a fresh database takes its place. Every other failure
// leaves the file alone and the session keeps its settings in memory, with an error logged: a
// file that is locked, cannot be opened for a passing reason (permissions, no file handles, disk
// full, I/O errors), holds another program's schema or a later version's, is not a regular file
// (a FIFO or device is never opened) or is far larger than settings can be. Moving a good file
// aside would look to the player like lost progress. A read-only file is read: its values are
// used for the session, and nothing is saved. When not even a fresh file can be made (folder not
// writable) the settings live in memory likewise; the game plays on without saving.
//
// Keys and values reach SQLite as bound parameters only; any text is stored as it is.
// All functions are safe from any thread.

#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/SettingsDatabase.h"

namespace engine {

class Settings {
 public:
  static constexpr const char* kFileName = "settings.sqlite3";

  // Opens or creates the database (and its folder); see above for broken files. Never null.
  static std::unique_ptr<Settings> Open(const std::string& dbPath);
  // Settings that are never saved.
  static std::unique_ptr<Settings> OpenInMemory();
  // Flushes.
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  enum class FlushMode {
    Durable,      // on the disk when Flush returns: survives a power cut
    DurableSoon,  // committed now, on the disk a moment later (synced on a worker thread, 0.1 s on)
    Committed,    // in the database's log: survives a killed process, costs no fsync
  };
  // Writes every change so far (see above for the two modes). False (with an error logged) when
  // the write failed; the changes stay pending and the next Flush tries again. Settings in memory
  // return false too: there is nothing durable about them.
  bool Flush(FlushMode mode = FlushMode::Durable);
  // Blocks until the syncs asked for by DurableSoon flushes so far have finished.
  void WaitForSync();

  // False for settings in memory (by choice or because the file could not be made).
  bool IsPersistent() const;
  // The database file; empty in memory.
  std::string Path() const;

  // The settings the game uses: those installed by SetCurrent (the host, or a test), else one
  // process-wide in-memory instance. The caller of SetCurrent keeps ownership; an installed
  // instance uninstalls itself when destroyed.
  static Settings& Current();
  static void SetCurrent(Settings* settings);

 private:
  explicit Settings(std::unique_ptr<SettingsDatabase> database);
  void Set(const std::string& key, SettingsValue value);
  bool FlushLocked(FlushMode mode = FlushMode::Durable);

  mutable std::mutex mutex_;
  SettingsValues values_;
  // Keys changed since the last successful flush; a dirty key missing from values_ was deleted.
  SettingsKeys dirty_;
  bool clearAll_ = false;
  bool unsynced_ = false;  // a committed flush has not been made durable yet
  std::unique_ptr<SettingsDatabase> database_;
  class LogSyncer;
  std::unique_ptr<LogSyncer> syncer_;  // started by the first DurableSoon flush
};

}  // namespace engine
