/*
 * Settles on one absolute folder for saved data by trying candidates in order and stopping at the
 * first that works. An override wins outright; otherwise SDL is asked, then the XDG path is built
 * from the environment, and the current folder is the last resort. Whichever branch wins, its path
 * goes through Absolute, so callers get one normalised form.
 */
#include "engine/platform/DataFolder.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

std::string Absolute(const std::string& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  // lexically_normal folds the dots but keeps a trailing slash, so "/a/../b/" becomes "/b/" here
  // and "/b" after the loop; the root "/" stays.
  std::string out = ec ? path : absolute.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string SdlPrefPath() {
  char* path = SDL_GetPrefPath(kDataFolderOrganization, kDataFolderApplication);
  if (!path) {
    Log::Warning("DataFolder: SDL gives no data folder ({}); using the XDG folder", SDL_GetError());
    return {};
  }
  std::string out = path;
  // SDL allocated the string, so it goes back through SDL_free once copied.
  SDL_free(path);
  return out;
}

// The XDG base-directory rule: XDG_DATA_HOME only counts when it is an absolute path.
std::string XdgDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return FileSystem::Join(xdg, kDataFolderApplication);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return FileSystem::Join(FileSystem::Join(home, ".local/share"), kDataFolderApplication);
  return {};
}

}  // namespace

std::string ResolvePersistentDataPath(const std::string& overrideDir) {
  if (!overrideDir.empty()) {
    std::string path = Absolute(overrideDir);
    FileSystem::CreateDirectories(path);  // logs the reason when it fails
    return path;
  }
  std::string path = SdlPrefPath();
  if (!path.empty() && FileSystem::IsDirectory(path)) return Absolute(path);
  path = XdgDataPath();
  if (!path.empty() && FileSystem::CreateDirectories(path)) return Absolute(path);
  std::string current = Absolute(".");
  Log::Warning("DataFolder: no per-user data folder can be made; saving in the current folder {}", current);
  return current;
}

}  // namespace engine
