/*
 * Takes an exclusive lock on a file in the data folder and keeps it for as long as the returned
 * object lives. Acquire opens the file, tries the lock without waiting, and then either records
 * its own process id or reads the holder's id for the message. The open descriptor carries the
 * lock, so the destructor's close is the release.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/platform/FileSystem.h"

namespace engine {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::unique_ptr<DataFolderLock>& lock,
                                               std::string& why) {
  lock.reset();
  const std::string path = FileSystem::Join(folder, kFileName);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because pread and close may overwrite errno.
    int error = errno;
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    if (error != EWOULDBLOCK) {
      why = "cannot lock " + path + ": " + std::strerror(error);
      return Result::Unavailable;
    }
    std::string_view holder(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.remove_suffix(1);
    why = "another running jetflight uses the data folder " + folder +
          (holder.empty() ? std::string() : " (process " + std::string(holder) + ")");
    return Result::HeldByOther;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  // Emptying the file first stops a shorter id from keeping an older one's tail: "99" written over
  // "12345" would leave "45" on a second line.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds without the note; only the refused instance's message is poorer.
  }
  lock.reset(new DataFolderLock(fd));
  return Result::Acquired;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
