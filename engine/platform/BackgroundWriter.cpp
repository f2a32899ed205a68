#include "engine/platform/BackgroundWriter.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

// Set once the worker has been destroyed at exit; later writes are done on the caller's thread.
// A plain atomic has no destructor, so it stays readable during static destruction.
std::atomic<bool> workerGone{false};

class Worker {
 public:
  Worker() {
    // The worker may log while it drains at exit, so the log must be destroyed after it: touching
    // the log's state here constructs it first, and statics are destroyed in reverse order.
    (void)Log::Level();
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    workerGone = true;
  }

  void Enqueue(const std::string& path, std::string text) {
    {
      std::lock_guard lock(mutex_);
      auto [it, inserted] = texts_.insert_or_assign(path, std::move(text));
      if (inserted) order_.push_back(path);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  void WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return order_.empty() && !writing_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !order_.empty(); });
      if (order_.empty()) return;  // stopping, and everything queued has been written
      std::string path = std::move(order_.front());
      order_.pop_front();
      auto node = texts_.extract(path);
      writing_ = true;
      lock.unlock();
      FileSystem::WriteTextAtomic(path, node.mapped());
      lock.lock();
      writing_ = false;
      if (order_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // Paths in the order of their first pending write, and the newest text for each.
  std::deque<std::string> order_;
  std::unordered_map<std::string, std::string> texts_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void BackgroundWriter::Enqueue(const std::string& path, std::string text) {
  if (workerGone) {
    FileSystem::WriteTextAtomic(path, text);
    return;
  }
  TheWorker().Enqueue(path, std::move(text));
}

void BackgroundWriter::WaitUntilIdle() {
  if (!workerGone) TheWorker().WaitUntilIdle();
}

}  // namespace engine
