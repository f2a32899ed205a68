#include "engine/platform/sdk/JsonLinesFile.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"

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
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) {
    Log::Error("{}: cannot open for appending ({}); records are not kept this session", path_, std::strerror(errno));
    failed_ = true;
    return false;
  }
  std::fseek(file_, 0, SEEK_END);
  size_ = std::ftell(file_);
  if (size_ < 0) size_ = 0;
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
    Log::Error("{}: write failed ({}); the record is lost", path_, std::strerror(errno));
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  size_ += static_cast<int64_t>(line.size());
  return true;
}

}  // namespace engine::sdk
