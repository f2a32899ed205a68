#include "engine/platform/Settings.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <thread>

namespace engine {
namespace {

std::atomic<Settings*> current{nullptr};

// Never destroyed, so that code running in static destructors can still read settings.
Settings& Fallback() {
  static Settings* settings = Settings::OpenInMemory().release();
  return *settings;
}

}  // namespace

// Syncs the database's log file on its own thread when asked. Requests that arrive while a sync
// runs are served by one more sync after it, so every request is covered by a sync that started
// after it. A sync starts a tenth of a second after the request that woke it: a level change
// saves twice in one frame, and a write to the file system while a sync is committing its
// journal waits for that commit (about 4 ms), so the sync lets the frame's writes go first.
class Settings::LogSyncer {
 public:
  explicit LogSyncer(std::string logPath) : path_(std::move(logPath)), thread_([this] { Run(); }) {}
  ~LogSyncer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Request() {
    {
      std::lock_guard lock(mutex_);
      ++requested_;
    }
    wake_.notify_all();
  }
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return synced_ >= requested_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || synced_ < requested_; });
      if (synced_ >= requested_) return;  // stopping with nothing asked
      wake_.wait_for(lock, kDelay, [&] { return stop_; });
      const uint64_t serving = requested_;
      lock.unlock();
      Sync();
      lock.lock();
      synced_ = serving;
      done_.notify_all();
    }
  }
  void Sync() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // No log file: nothing was committed through one, or it was checkpointed away (synced then).
    if (fd < 0) return;
    if (::fdatasync(fd) != 0) Log::Error("Settings: cannot sync {}: {}", path_, std::strerror(errno));
    ::close(fd);
  }

  static constexpr std::chrono::milliseconds kDelay{100};
  const std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  uint64_t requested_ = 0, synced_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

Settings::Settings(std::unique_ptr<SettingsDatabase> database) : database_(std::move(database)) {}

Settings::~Settings() {
  Settings* self = this;
  current.compare_exchange_strong(self, nullptr);
  std::lock_guard lock(mutex_);
  if (database_) FlushLocked();
  syncer_.reset();
}

std::unique_ptr<Settings> Settings::Open(const std::string& dbPath) {
  SettingsValues loaded;
  auto database = SettingsDatabase::Open(dbPath, loaded);
  std::unique_ptr<Settings> settings(new Settings(std::move(database)));
  settings->values_ = std::move(loaded);
  return settings;
}

std::unique_ptr<Settings> Settings::OpenInMemory() { return std::unique_ptr<Settings>(new Settings(nullptr)); }

int Settings::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

void Settings::SetInt(const std::string& key, int value) { Set(key, value); }

void Settings::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Settings::Set(const std::string& key, SettingsValue value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(key, std::move(value));
  dirty_.insert(key);
}

bool Settings::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

void Settings::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  values_.erase(key);
  dirty_.insert(key);  // also clears a row that was on file but not loaded (a foreign value type)
}

void Settings::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool Settings::Flush(FlushMode mode) {
  std::lock_guard lock(mutex_);
  if (!database_) return false;
  if (mode != FlushMode::DurableSoon) return FlushLocked(mode);
  if (!FlushLocked(FlushMode::Committed)) return false;
  if (!syncer_) syncer_ = std::make_unique<LogSyncer>(database_->Path() + "-wal");
  syncer_->Request();
  return true;
}

void Settings::WaitForSync() {
  std::unique_lock lock(mutex_);
  if (!syncer_) return;
  LogSyncer* syncer = syncer_.get();
  lock.unlock();
  syncer->WaitIdle();
}

bool Settings::FlushLocked(FlushMode mode) {
  const bool durable = mode == FlushMode::Durable;
  if (dirty_.empty() && !clearAll_) {
    if (!durable || !unsynced_) return true;
    // Nothing new, but earlier commits still wait for the disk: a synced rewrite of one row
    // takes them along (an empty transaction would write and sync nothing).
    if (values_.empty())
      clearAll_ = true;
    else
      dirty_.insert(values_.begin()->first);
  }
  if (!database_->Write(clearAll_, dirty_, values_, durable)) return false;
  dirty_.clear();
  clearAll_ = false;
  unsynced_ = !durable;
  return true;
}

bool Settings::IsPersistent() const {
  std::lock_guard lock(mutex_);
  return database_ != nullptr;
}

std::string Settings::Path() const {
  std::lock_guard lock(mutex_);
  return database_ ? database_->Path() : std::string();
}

Settings& Settings::Current() {
  Settings* settings = current.load(std::memory_order_acquire);
  return settings ? *settings : Fallback();
}

void Settings::SetCurrent(Settings* settings) { current.store(settings, std::memory_order_release); }

}  // namespace engine
