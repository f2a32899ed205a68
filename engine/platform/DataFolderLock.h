#pragma once
// One running game per data folder. Two processes that shared a folder would each write their
// own copy of the settings and the ghost files over the other's, silently losing progress, so the
// host takes this lock before it opens anything in the folder and a second instance refuses to
// start.
//
// The lock is an advisory flock(2) on "<folder>/instance.lock", which holds the owner's process
// id for the message of the one refused. The system drops the lock when its holder ends in any
// way (SIGKILL included), so a crash never leaves the folder locked.

#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "instance.lock";

  enum class Result {
    Acquired,
    HeldByOther,  // another process holds it: do not use the folder
    Unavailable,  // no lock file can be made (a read-only folder): nothing to protect, nothing to write
  };

  // On Acquired, `lock` holds the folder until it is destroyed. Otherwise `why` says what is wrong
  // (naming the other process when it is known).
  static Result Acquire(const std::string& folder, std::unique_ptr<DataFolderLock>& lock, std::string& why);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
