/*
 * Reads, replaces and cleans up files with POSIX calls and std::filesystem. An atomic write
 * resolves the target through a link, fills a temporary file beside it, syncs, renames and then
 * syncs the folder, and that order is what keeps the old or the new text whole. Temporary names
 * carry the writer's process id, which the stale-file sweep parses back to tell abandoned files
 * from those still being written. Reads check type and size on the opened descriptor, so the file
 * checked is the file read. Queued writes go to BackgroundWriter.
 */
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/KillPoint.h"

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

// write may take only part of the text, so the loop advances by what was accepted until nothing is
// left. A signal that interrupts the call before any byte is written gives EINTR and is retried.
// Empty text succeeds without a call.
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

// A bare file name has an empty parent, which open would reject, so it becomes ".".
std::string ParentOf(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

constexpr std::string_view kTemporaryMark = ".tmp-";

// The temporary file sits in the target's own folder because rename cannot cross file systems. The
// process id separates processes and the atomic counter separates threads and repeated writes: the
// first write of "saves/a.json" by process 812 uses "saves/.a.json.tmp-812-0". TemporaryFileOwner
// parses this format, so the two must change together.
std::string TemporaryPathFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path p(path);
  std::string name = "." + p.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
  return (p.parent_path() / name).string();
}

// The writing process of ".<name>.tmp-<pid>-<n>", or 0 when the name is not one of ours.
pid_t TemporaryFileOwner(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // The last mark counts, since the file's own name may contain the same text. In
  // ".a.json.tmp-812-0" the mark is at 7, the id starts at 12 and the dash is at 15, giving 812.
  size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark < 2) return 0;
  size_t pidStart = mark + kTemporaryMark.size();
  size_t dash = name.find('-', pidStart);
  if (dash == std::string::npos || dash == pidStart || dash + 1 == name.size()) return 0;
  long long pid = 0;
  for (size_t i = pidStart; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return 0;
    // Digits after the dash are only checked, not added to the id. The limit is tested at each
    // digit, so a long run of digits is rejected before pid can overflow.
    if (i < dash && (pid = pid * 10 + (name[i] - '0')) > 0x7fffffff) return 0;
  }
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it exists
// but belongs to another user, so its files must be left alone.
bool ProcessIsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Where an atomic write of `path` must put its text: the path itself, or the regular file a link
// names. Empty (with `why`) when the target exists and is something else.
std::string WriteTargetFor(const std::string& path, std::string& why) {
  // lstat describes a link itself rather than what it names, which is how the link case below is
  // recognised.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return path;  // absent (or unreachable: the open will say)
  std::string target = path;
  if (S_ISLNK(st.st_mode)) {
    // realpath follows the whole chain of links and fails when the end is missing, so a dangling
    // link is refused. The string it returns is malloc'd and has to be freed here.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
      why = "it is a link to nothing that can be written (" + ErrnoText(errno) + ")";
      return {};
    }
    target = resolved;
    ::free(resolved);
    // Refills st with the resolved file's data, so the regular-file test below judges the target
    // and not the link.
    if (::stat(target.c_str(), &st) != 0) return target;
  }
  if (!S_ISREG(st.st_mode)) {
    why = std::string("it exists and is ") + KindOf(st.st_mode);
    return {};
  }
  return target;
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
  // The clock's tick may be coarser than a nanosecond, and such a conversion needs the explicit
  // cast.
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

bool FileSystem::IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

FileSystem::ReadStatus FileSystem::ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out,
                                                   std::string& error) {
  out.clear();
  error.clear();
  // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer forever.
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) {
    int e = errno;
    error = ErrnoText(e);
    // ENOTDIR means that a component on the way is a file, so the requested file cannot exist and
    // counts as missing too.
    return e == ENOENT || e == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    error = ErrnoText(errno);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = KindOf(st.st_mode);
    return ReadStatus::NotRegular;
  }
  auto tooLarge = [&] {
    error = fmt::format("larger than the limit of {} bytes", maxBytes);
    return ReadStatus::TooLarge;
  };
  // The sign is tested before the cast to unsigned. A size equal to maxBytes is still accepted,
  // and passing this test also bounds the reserve below.
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText(errno);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    if (text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();  // it grew while being read
    text.append(buffer, static_cast<size_t>(n));
  }
  // The caller's string is filled only after the last read succeeded, so an error halfway leaves
  // it empty rather than partial.
  out = std::move(text);
  return ReadStatus::Ok;
}

bool FileSystem::ReadText(const std::string& path, std::string& out, size_t maxBytes) {
  std::string error;
  ReadStatus status = ReadRegularFile(path, maxBytes, out, error);
  if (status == ReadStatus::Ok) return true;
  if (status != ReadStatus::Missing) Log::Error("FileSystem: cannot read {}: {}", path, error);
  return false;
}

int FileSystem::RemoveStaleTemporaryFiles(const std::string& folder) {
  int removed = 0;
  // A lambda cannot name itself, so it receives itself as `self`. The nested call passes false for
  // descend, which ends the walk one level below the starting folder.
  auto clean = [&](const std::string& dir, bool descend, auto& self) -> void {
    std::error_code ec;
    std::vector<std::string> subfolders;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      std::error_code typeError;
      // symlink_status does not follow links, so a linked folder is not entered and a link with a
      // matching name is not removed. If the type cannot be read, the regular-file test below
      // skips the entry.
      auto type = it->symlink_status(typeError).type();
      if (type == std::filesystem::file_type::directory) {
        if (descend) subfolders.push_back(it->path().string());
        continue;
      }
      pid_t owner = TemporaryFileOwner(name);
      // This process counts as running, so its own writes in progress on other threads keep their
      // temporary files.
      if (type != std::filesystem::file_type::regular || owner <= 0 || ProcessIsRunning(owner)) continue;
      if (::unlink(it->path().c_str()) == 0)
        ++removed;
      else
        Log::Warning("FileSystem: cannot remove the stale temporary file {}: {}", it->path().string(),
                     ErrnoText(errno));
    }
    // Visited after the loop, when the iterator over the parent folder is already closed.
    for (const auto& sub : subfolders) self(sub, false, self);
  };
  clean(folder, true, clean);
  if (removed > 0) Log::Info("FileSystem: removed {} temporary file(s) left by interrupted writes in {}", removed, folder);
  return removed;
}

bool FileSystem::WriteTextAtomic(const std::string& requestedPath, std::string_view text) {
  std::string why;
  const std::string path = WriteTargetFor(requestedPath, why);
  if (path.empty()) {
    Log::Error("FileSystem: refused to write {}: {}", requestedPath, why);
    return false;
  }
  // Built from the resolved path, so the rename replaces the file a link names and leaves the link
  // in place.
  const std::string temporary = TemporaryPathFor(path);
  // O_EXCL makes the open fail if the name already exists, so an existing file or link is never
  // written through.
  Fd file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
  if (file.fd < 0) {
    Log::Error("FileSystem: cannot write {}: cannot create {}: {}", path, temporary, ErrnoText(errno));
    return false;
  }
  // errno is copied first because logging, close and unlink can change it. When close itself is
  // the failing step, Release has already set the descriptor to -1, so it is not closed twice.
  auto fail = [&](const char* step) {
    int error = errno;
    Log::Error("FileSystem: cannot write {}: {} failed: {}", path, step, ErrnoText(error));
    if (file.fd >= 0) ::close(file.Release());
    ::unlink(temporary.c_str());
    return false;
  };
  if (!WriteAll(file.fd, text)) return fail("write");
  KillPoint::Pass("atomic-write");  // a test may end the process here, between the text and the rename
  // The text must reach the disk before the rename does; otherwise a power cut could leave the
  // target's name on an empty or partial file.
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
  // The folder's presence decides, not the return value of create_directories, which is false when
  // the folder already existed. A folder made by another process in the meantime counts as success
  // as well.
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
    // The call can succeed without a birth time, and the mask tells whether the field was filled
    // in.
    if (sx.stx_mask & STATX_BTIME) return FromTimespec(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    auto ctime = FromTimespec(sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec);
    auto mtime = FromTimespec(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    return std::min(ctime, mtime);
  }
  // Other errors, such as a missing path, are final; only these two fall through to plain stat.
  if (errno != ENOSYS && errno != EPERM) return std::nullopt;  // old kernels and sandboxes lack statx
#endif
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return std::min(FromTimespec(st.st_ctim.tv_sec, st.st_ctim.tv_nsec),
                  FromTimespec(st.st_mtim.tv_sec, st.st_mtim.tv_nsec));
}

std::string FileSystem::Join(const std::string& a, const std::string& b) {
  // Joining "a" or "a/" with "b" gives "a/b". An empty b returns a unchanged, including a trailing
  // slash.
  if (a.empty() || (!b.empty() && b.front() == '/')) return b;
  if (b.empty()) return a;
  return a.back() == '/' ? a + b : a + "/" + b;
}

bool FileSystem::IsPlainName(std::string_view name) {
  // Two dots are refused anywhere, so "a..b" fails as well as "..".
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and be refused as
    // control characters.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace engine
