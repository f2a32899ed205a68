#pragma once
// Loading by resource path. A resource path ("Levels/Level0", "LevelTables/LevelTable_Default")
// names a file below the resource root without its extension; loaders registered by extension
// turn files into assets (".prefab.json" templates, ".json"/".txt" texts, sounds and textures from
// their modules). A path that would leave the root (absolute, or with a ".." part) is refused, and
// one the system cannot handle (a name too long) reads as missing; loading never throws.
//
// Loaded assets are cached. The cache keeps each asset alive until UnloadUnusedAssets() releases
// the ones nobody else holds; that operation finishes over a few frames, as loading asynchronously
// does: LoadAsync() returns a request that completes in Update() of a later frame.

#include "engine/assets/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : progress_; }

 protected:
  friend class Assets;
  bool done_ = false;
  float progress_ = 0;
};

class LoadRequest final : public AsyncOperation {
 public:
  // Null until done, and null after if nothing could be loaded.
  const std::shared_ptr<Asset>& GetAsset() const { return asset_; }
  const std::string& ResourcePath() const { return path_; }

 private:
  friend class Assets;
  std::string path_;
  std::function<bool(const Asset*)> accepts_;
  std::shared_ptr<Asset> asset_;
};

class Assets {
 public:
  // A loader reads `file` (a full file name) for `resourcePath`; on failure it returns null and sets `error`.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& resourcePath,
                                                      std::string& error)>;

  static void SetRoot(std::string root);
  static const std::string& Root();
  // Registers a loader for files ending in `extension` (".prefab.json"). Later registrations of the
  // same extension replace earlier ones; longer extensions are tried first.
  static void RegisterLoader(std::string extension, Loader loader);
  // For kinds read from a text file: the loader gets the file's text.
  using TextLoader = std::function<std::shared_ptr<Asset>(const std::string& text, const std::string& resourcePath,
                                                          std::string& error)>;
  static void RegisterTextLoader(std::string extension, TextLoader loader);

  // The asset at the path whose type is T (or derives from it); null and an error log if none.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view resourcePath) {
    return std::dynamic_pointer_cast<T>(
        LoadAs(resourcePath, [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }));
  }
  // As Load, but says nothing when the file does not exist (for optional content).
  template <class T>
  static std::shared_ptr<T> TryLoad(std::string_view resourcePath) {
    return std::dynamic_pointer_cast<T>(LoadAs(
        resourcePath, [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }, /*quietIfMissing=*/true));
  }
  template <class T>
  static std::shared_ptr<LoadRequest> LoadAsync(std::string_view resourcePath) {
    return LoadAsyncAs(resourcePath, [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; });
  }
  // Any kind of asset at the path: the caller checks what it got.
  static std::shared_ptr<LoadRequest> LoadAsync(std::string_view resourcePath) {
    return LoadAsyncAs(resourcePath, [](const Asset*) { return true; });
  }
  static bool Exists(std::string_view resourcePath);

  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
  // Frame hook: completes requests made before this frame and advances unloading.
  static void Update();
  static size_t CachedCount();
  // Forgets every cached asset and pending request (tests, shutdown).
  static void Reset();

  // The largest text asset read: templates and tables are tens of kilobytes.
  static constexpr size_t kMaxTextBytes = 16u << 20;
  // Reads a whole regular file of at most maxBytes for a loader; on failure sets `error` (a FIFO,
  // device or folder in place of the file, or one too large, is refused unread).
  static bool ReadFile(const std::string& file, std::string& out, std::string& error, size_t maxBytes = kMaxTextBytes);

  // True for relative paths without "." or ".." parts, backslashes or NUL.
  static bool IsSafePath(std::string_view resourcePath);

 private:
  static std::shared_ptr<Asset> LoadAs(std::string_view path, const std::function<bool(const Asset*)>& accepts,
                                       bool quietIfMissing = false);
  static std::shared_ptr<LoadRequest> LoadAsyncAs(std::string_view path, std::function<bool(const Asset*)> accepts);
};

}  // namespace engine
