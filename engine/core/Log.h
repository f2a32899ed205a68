#pragma once
// The engine's log: levels info, warning, error and exception, written to stderr and optionally a
// file, and offered to subscribers (message text, stack-trace text, type).
//
// Subscribers always run on the main thread: a message logged from another thread is queued and
// handed to them by DeliverQueued(), which the frame loop calls once per frame. That keeps game
// code that listens to the log free of locks.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info = 0, Warning = 1, Error = 2, Exception = 3 };

std::string_view LogTypeName(LogType type);
// Parses "info", "warning", "error", "exception" (case-insensitive); false for anything else.
bool ParseLogType(std::string_view text, LogType& out);

class Log {
 public:
  using Subscriber = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  static void Info(std::string_view message) { Write(LogType::Info, message); }
  static void Warning(std::string_view message) { Write(LogType::Warning, message); }
  static void Error(std::string_view message) { Write(LogType::Error, message); }
  static void Exception(std::string_view message, std::string_view stackTrace = {}) {
    Write(LogType::Exception, message, stackTrace);
  }

  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogType::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogType::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogType::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Messages below this level are not written to stderr or the file; subscribers get every message.
  static void SetLevel(LogType minimum);
  static LogType Level();
  // Also append every written line to this file (empty path: stop). Returns false if it cannot open.
  static bool SetFile(const std::string& path);
  // Silences stderr (tests that provoke errors on purpose keep their output readable).
  static void SetStderrEnabled(bool enabled);

  // Returns an id for Unsubscribe.
  static int Subscribe(Subscriber subscriber);
  static void Unsubscribe(int id);

  // The thread that calls this becomes the main thread (the first thread to log is, otherwise).
  static void SetMainThread();
  static void DeliverQueued();
};

// Subscribes for its lifetime and keeps every message; for tests and tools.
class LogCapture {
 public:
  struct Entry {
    std::string message;
    std::string stackTrace;
    LogType type;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  // True if any message of this type contains the text.
  bool Contains(LogType type, std::string_view text) const;
  int Count(LogType type) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  int id_;
};

}  // namespace engine
