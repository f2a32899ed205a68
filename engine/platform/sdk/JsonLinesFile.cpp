#include "engine/platform/sdk/JsonLinesFile.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine::sdk {

JsonLinesFile::JsonLinesFile(std::string path, int64_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

JsonLinesFile::~JsonLinesFile() {
  if (file_) std::fclose(file_);
}

std::string JsonLinesFile::RotatedPath(const std::string& path) {
  std::filesystem::path p(path);
  std::filesystem::path rotated = p.parent_path() / (p.stem().string() + ".1" + p.extension().string());
  return rotated.string();
}

std::string JsonLinesFile::UtcTimestamp() {
  auto now = Time::UtcNow();
  auto seconds = std::chrono::floor<std::chrono::seconds>(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now - seconds).count();
  std::time_t t = std::chrono::system_clock::to_time_t(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return fmt::format("{}.{:03}Z", text, millis);
}

bool JsonLinesFile::OpenLocked() {
  if (file_) return true;
  if (failed_) return false;
  std::filesystem::path p(path_);
  if (p.has_parent_path() && !FileSystem::CreateDirectories(p.parent_path().string())) {
    Log::Error("{}: cannot create the folder; records are not kept this session", path_);
    failed_ = true;
    return false;
  }
  file_ = std::fopen(path_.c_str(), "a+b");  // read too: an unfinished last line is looked for
  if (!file_) {
    Log::Error("{}: cannot open for appending ({}); records are not kept this session", path_, std::strerror(errno));
    failed_ = true;
    return false;
  }
  // Unbuffered: each line goes out in one write, and after a failed one no stale bytes wait in a
  // buffer to land after the cut.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  std::fseek(file_, 0, SEEK_END);
  size_ = std::ftell(file_);
  if (size_ < 0) size_ = 0;
  // A crash or a full disk in an earlier session can have left a line without its end; the next
  // record must not be glued to it.
  if (size_ > 0 && !CutToLastWholeLineLocked()) {
    std::fclose(file_);
    file_ = nullptr;
    failed_ = true;
    return false;
  }
  return true;
}

bool JsonLinesFile::CutToLastWholeLineLocked() {
  int fd = ::fileno(file_);
  char last = 0;
  ssize_t got = ::pread(fd, &last, 1, size_ - 1);
  if (got != 1) {
    Log::Warning("{}: cannot check the last line ({}); appending as it is", path_, std::strerror(errno));
    return true;
  }
  if (last == '\n') return true;
  // Scan back for the last newline; what follows it is the broken line.
  int64_t keep = 0;
  char buffer[4096];
  for (int64_t end = size_; end > 0 && keep == 0;) {
    int64_t start = std::max<int64_t>(0, end - static_cast<int64_t>(sizeof buffer));
    ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - start), start);
    if (n != end - start) {
      Log::Warning("{}: cannot look for the last whole line ({}); appending as it is", path_, std::strerror(errno));
      return true;
    }
    for (ssize_t i = n - 1; i >= 0; --i)
      if (buffer[i] == '\n') {
        keep = start + i + 1;
        break;
      }
    end = start;
  }
  if (::ftruncate(fd, keep) != 0) {
    Log::Error("{}: cannot cut off the unfinished last line ({}); records are not kept this session", path_,
               std::strerror(errno));
    return false;
  }
  Log::Warning("{}: cut off an unfinished last line of {} bytes", path_, size_ - keep);
  size_ = keep;
  std::fseek(file_, 0, SEEK_END);
  return true;
}

void JsonLinesFile::RotateLocked() {
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(path_, RotatedPath(path_), ec);
  if (ec) {
    // Appending on would grow the file without bound; starting over keeps the limit.
    Log::Warning("{}: cannot rotate to {} ({}); starting a new file", path_, RotatedPath(path_), ec.message());
    std::filesystem::remove(path_, ec);
  }
  size_ = 0;
}

bool JsonLinesFile::Append(const json::Json& record) {
  std::string line = json::Dump(record, false);
  line.push_back('\n');
  std::lock_guard lock(mutex_);
  if (!OpenLocked()) return false;
  if (size_ > 0 && size_ + static_cast<int64_t>(line.size()) > maxBytes_) {
    RotateLocked();
    if (!OpenLocked()) return false;
  }
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    int error = errno;
    // Part of the line may have reached the file (a full disk takes what fits): cut back to the
    // last whole line so that the next record starts on a line of its own.
    std::clearerr(file_);
    bool cut = ::ftruncate(::fileno(file_), size_) == 0;
    Log::Error("{}: write failed ({}); the record is lost{}", path_, std::strerror(error),
               cut ? "" : "; the unfinished line stays until the file is next opened");
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  size_ += static_cast<int64_t>(line.size());
  return true;
}

}  // namespace engine::sdk
