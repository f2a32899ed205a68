#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BackgroundWriter.h"

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::system_category().message(error); }

// Closes on scope exit; the writers close explicitly first to see the error.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string ParentOf(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string TemporaryPathFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path p(path);
  std::string name = "." + p.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
  return (p.parent_path() / name).string();
}

// Makes the rename itself durable. File systems that cannot sync a folder say EINVAL; that is
// not a failure of the write.
bool SyncFolder(const std::string& folder, const std::string& forPath) {
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0) {
    Log::Error("FileSystem: cannot open folder {} to sync {}: {}", folder, forPath, ErrnoText(errno));
    return false;
  }
  if (::fsync(dir.fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    Log::Error("FileSystem: cannot sync folder {} after writing {}: {}", folder, forPath, ErrnoText(errno));
    return false;
  }
  return true;
}

std::chrono::system_clock::time_point FromTimespec(long long seconds, long long nanoseconds) {
  using namespace std::chrono;
  return system_clock::time_point(duration_cast<system_clock::duration>(seconds * 1s + nanoseconds * 1ns));
}

}  // namespace

bool FileSystem::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool FileSystem::ReadText(const std::string& path, std::string& out) {
  out.clear();
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) Log::Error("FileSystem: cannot open {}: {}", path, ErrnoText(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    Log::Error("FileSystem: cannot read {}: it is a folder", path);
    return false;
  }
  std::string text;
  if (st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("FileSystem: cannot read {}: {}", path, ErrnoText(errno));
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  out = std::move(text);
  return true;
}

bool FileSystem::WriteTextAtomic(const std::string& path, std::string_view text) {
  const std::string temporary = TemporaryPathFor(path);
  Fd file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
  if (file.fd < 0) {
    Log::Error("FileSystem: cannot write {}: cannot create {}: {}", path, temporary, ErrnoText(errno));
    return false;
  }
  auto fail = [&](const char* step) {
    int error = errno;
    Log::Error("FileSystem: cannot write {}: {} failed: {}", path, step, ErrnoText(error));
    if (file.fd >= 0) ::close(file.Release());
    ::unlink(temporary.c_str());
    return false;
  };
  if (!WriteAll(file.fd, text)) return fail("write");
  if (::fsync(file.fd) != 0) return fail("fsync");
  if (::close(file.Release()) != 0) return fail("close");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename");
  return SyncFolder(ParentOf(path), path);
}

void FileSystem::WriteTextInBackground(const std::string& path, std::string text) {
  BackgroundWriter::Enqueue(path, std::move(text));
}

void FileSystem::WaitForBackgroundWrites() { BackgroundWriter::WaitUntilIdle(); }

bool FileSystem::CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (IsDirectory(path)) return true;
  Log::Error("FileSystem: cannot create folder {}: {}", path,
             ec ? ec.message() : std::string("a file of that name exists"));
  return false;
}

std::optional<std::chrono::system_clock::time_point> FileSystem::DirectoryCreationTime(const std::string& path) {
#ifdef STATX_BTIME
  struct statx sx {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_BTIME | STATX_CTIME | STATX_MTIME, &sx) == 0) {
    if (!S_ISDIR(sx.stx_mode)) return std::nullopt;
    if (sx.stx_mask & STATX_BTIME) return FromTimespec(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    auto ctime = FromTimespec(sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec);
    auto mtime = FromTimespec(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    return std::min(ctime, mtime);
  }
  if (errno != ENOSYS && errno != EPERM) return std::nullopt;  // old kernels and sandboxes lack statx
#endif
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return std::min(FromTimespec(st.st_ctim.tv_sec, st.st_ctim.tv_nsec),
                  FromTimespec(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
}

std::string FileSystem::Join(const std::string& a, const std::string& b) {
  if (a.empty() || (!b.empty() && b.front() == '/')) return b;
  if (b.empty()) return a;
  return a.back() == '/' ? a + b : a + "/" + b;
}

bool FileSystem::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace engine
