/*
 * Formats log messages, writes those at or above the minimum level to stderr and a file, and
 * passes messages on to subscribers. Write does its output at once on the calling thread; the
 * hand-over then goes straight through Deliver on the main thread, or through a queue that
 * DeliverQueued empties for other threads. One mutex guards the shared LogState and is released
 * before subscribers run. LogCapture is a subscriber that stores what it receives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct QueuedMessage {
  std::string message;
  std::string stackTrace;
  LogType type;
};

struct LogState {
  std::mutex mutex;
  LogType level = LogType::Info;
  bool stderrEnabled = true;
  std::FILE* file = nullptr;
  std::vector<std::pair<int, Log::Subscriber>> subscribers;
  int nextId = 1;
  bool mainThreadSet = false;
  std::thread::id mainThread;
  std::deque<QueuedMessage> queued;
  bool delivering = false;
};

// Built on first use, so code that logs during static initialisation already finds a constructed
// state.
LogState& State() {
  static LogState state;
  return state;
}

std::string TimeStamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto t = system_clock::to_time_t(now);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
}

// Calls subscribers outside the lock so that they may log themselves.
void Deliver(const std::string& message, const std::string& stackTrace, LogType type) {
  auto& s = State();
  std::vector<Log::Subscriber> copy;
  {
    std::lock_guard lock(s.mutex);
    if (s.delivering) return;  // a subscriber that logs does not recurse into subscribers
    s.delivering = true;
    // Iterating over a copy lets a subscriber call Subscribe or Unsubscribe without invalidating
    // the loop below.
    for (auto& [id, sub] : s.subscribers) copy.push_back(sub);
  }
  for (auto& sub : copy) sub(message, stackTrace, type);
  std::lock_guard lock(s.mutex);
  s.delivering = false;
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
  }
  return "info";
}

bool ParseLogType(std::string_view text, LogType& out) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto t : {LogType::Info, LogType::Warning, LogType::Error, LogType::Exception}) {
    if (lower == LogTypeName(t)) {
      out = t;
      return true;
    }
  }
  return false;
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  auto& s = State();
  bool onMain;
  {
    std::lock_guard lock(s.mutex);
    if (!s.mainThreadSet) {
      s.mainThreadSet = true;
      s.mainThread = std::this_thread::get_id();
    }
    onMain = s.mainThread == std::this_thread::get_id();
    // With level Warning (1), Info (0) is skipped and Error (2) is written. The queueing and
    // delivery below sit outside this test, so the level does not filter them.
    if (static_cast<int>(type) >= static_cast<int>(s.level)) {
      std::string line = fmt::format("{} [{}] {}\n", TimeStamp(), LogTypeName(type), message);
      if (!stackTrace.empty()) line += fmt::format("{}\n", stackTrace);
      if (s.stderrEnabled) std::fputs(line.c_str(), stderr);
      if (s.file) {
        std::fputs(line.c_str(), s.file);
        // Flushing after each message keeps the lines already logged if the process crashes.
        std::fflush(s.file);
      }
    }
    if (!onMain) {
      // The views may point at the caller's temporaries, so the queue needs its own strings.
      s.queued.push_back({std::string(message), std::string(stackTrace), type});
      return;
    }
  }
  // Must stay outside the locked block: Deliver takes the same mutex, which is not recursive.
  Deliver(std::string(message), std::string(stackTrace), type);
}

void Log::SetLevel(LogType minimum) {
  std::lock_guard lock(State().mutex);
  State().level = minimum;
}

LogType Log::Level() {
  std::lock_guard lock(State().mutex);
  return State().level;
}

bool Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is opened, so a failed open leaves file logging off.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().stderrEnabled = enabled;
}

int Log::Subscribe(Subscriber subscriber) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.subscribers.emplace_back(id, std::move(subscriber));
  return id;
}

void Log::Unsubscribe(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.subscribers, [id](auto& p) { return p.first == id; });
}

void Log::SetMainThread() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.mainThreadSet = true;
  s.mainThread = std::this_thread::get_id();
}

void Log::DeliverQueued() {
  auto& s = State();
  std::deque<QueuedMessage> pending;
  {
    std::lock_guard lock(s.mutex);
    // Swapping keeps the lock short. A message queued while this batch is being delivered waits
    // for the next call.
    pending.swap(s.queued);
  }
  for (auto& m : pending) Deliver(m.message, m.stackTrace, m.type);
}

LogCapture::LogCapture() {
  // The callback holds this object's address, so the object must stay in place until the
  // destructor unsubscribes.
  id_ = Log::Subscribe([this](const std::string& m, const std::string& st, LogType t) {
    entries_.push_back({m, st, t});
  });
}

LogCapture::~LogCapture() { Log::Unsubscribe(id_); }

bool LogCapture::Contains(LogType type, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.type == type && e.message.find(text) != std::string::npos; });
}

int LogCapture::Count(LogType type) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; }));
}

}  // namespace engine
