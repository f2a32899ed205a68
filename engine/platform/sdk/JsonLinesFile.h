#pragma once
// An append-only file of JSON lines (one record per line) that rotates when it grows large: the
// current file is renamed to "<stem>.1<ext>" (replacing the previous old file) and a fresh one is
// started, so at most two files of about the limit exist. Each line is flushed to the system when
// written, so a crash of the game loses nothing already appended (a crash of the machine may).
//
// A write that fails part way (a full disk) is cut back to the last whole line, and a file found
// ending in an unfinished line (a crash mid-write) is cut back when it opens, so every line stays
// one whole record.
//
// The file opens on the first append. When it cannot be opened, that is logged once and records
// are dropped for the rest of the session (retrying would repeat the error on every event): a
// local record of outgoing events must never stop the game. Safe from any thread.

#include "engine/core/Json.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine::sdk {

class JsonLinesFile {
 public:
  // 4 MiB holds roughly 20,000 events, several weeks of play, and opens in any text viewer.
  static constexpr int64_t kDefaultMaxBytes = 4 * 1024 * 1024;

  explicit JsonLinesFile(std::string path, int64_t maxBytes = kDefaultMaxBytes);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // False when the line could not be written (already logged).
  bool Append(const json::Json& record);

  const std::string& Path() const { return path_; }
  // "analytics/events.jsonl" -> "analytics/events.1.jsonl".
  static std::string RotatedPath(const std::string& path);

  // "2026-12-23T00:30:00.123Z" for the engine's UTC clock now.
  static std::string UtcTimestamp();

 private:
  bool OpenLocked();
  bool CutToLastWholeLineLocked();
  void RotateLocked();

  std::mutex mutex_;
  std::string path_;
  int64_t maxBytes_;
  std::FILE* file_ = nullptr;
  int64_t size_ = 0;
  bool failed_ = false;
};

}  // namespace engine::sdk
