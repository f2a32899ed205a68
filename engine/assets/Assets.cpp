/*
 * Maps resource paths to files under a root folder, loads them with the loader registered for the
 * file's extension and shares the results through a cache. LoadAs is the centre: it checks the
 * path, searches the cache and then tries the loaders in order. Asynchronous loads and unloads are
 * merely queued; they progress when Update is called, on the thread that calls it. All of this
 * works on one shared state without a lock, so calls must not overlap between threads.
 */
#include "engine/assets/Assets.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct LoaderEntry {
  std::string extension;
  Assets::Loader loader;
};

struct UnloadOperation : AsyncOperation {
  int framesSeen = 0;
  void Finish() {
    done_ = true;
    progress_ = 1;
  }
  void SetProgress(float p) { progress_ = p; }
};

// Declared ahead because the default loaders in AssetState refer to it.
std::shared_ptr<Asset> ReadText(const std::string& file, const std::string&, std::string& error);

struct AssetState {
  std::string root = "assets";
  // Plain texts are always readable; modules add their own kinds.
  std::vector<LoaderEntry> loaders = {{".json", ReadText}, {".txt", ReadText}, {".bytes", ReadText}};
  // A path maps to a list because files that differ only in extension share it: "X.json" and
  // "X.txt" are both "X".
  std::map<std::string, std::vector<std::shared_ptr<Asset>>, std::less<>> cache;
  std::vector<std::shared_ptr<LoadRequest>> requests;
  std::vector<std::shared_ptr<UnloadOperation>> unloads;
};

AssetState& State() {
  // Built on first use, so a loader can be registered even during static initialisation in another
  // source file.
  static AssetState s;
  return s;
}

std::shared_ptr<Asset> ReadText(const std::string& file, const std::string&, std::string& error) {
  std::string text;
  if (!Assets::ReadFile(file, text, error)) return nullptr;
  return std::make_shared<TextAsset>(std::move(text));
}

// Releases cached assets that only the cache holds; repeats while that frees more (a template
// holds the templates it nests). Returns how many went.
size_t ReleaseUnused() {
  auto& cache = State().cache;
  size_t released = 0;
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache.begin(); it != cache.end();) {
      auto& list = it->second;
      size_t before = list.size();
      // A count of 1 is the cache's own reference. If Z holds A, A still counts 2 when the pass
      // visits it; erasing Z lowers that to 1, and the next pass takes A.
      std::erase_if(list, [](const std::shared_ptr<Asset>& a) { return a.use_count() == 1; });
      if (list.size() != before) {
        released += before - list.size();
        again = true;
      }
      // Erasing returns the next position, which keeps the iteration valid while paths without
      // assets leave the map.
      it = list.empty() ? cache.erase(it) : std::next(it);
    }
  }
  return released;
}

}  // namespace

bool Assets::ReadFile(const std::string& file, std::string& out, std::string& error, size_t maxBytes) {
  return FileSystem::ReadRegularFile(file, maxBytes, out, error) == FileSystem::ReadStatus::Ok;
}

void Assets::SetRoot(std::string root) { State().root = std::move(root); }
const std::string& Assets::Root() { return State().root; }

void Assets::RegisterLoader(std::string extension, Loader loader) {
  auto& loaders = State().loaders;
  // Registering an extension again replaces its loader. The new one goes to the back, and as the
  // sort below is stable, it is tried after others of equal length.
  std::erase_if(loaders, [&](const LoaderEntry& e) { return e.extension == extension; });
  loaders.push_back({std::move(extension), std::move(loader)});
  // ".prefab.json" must be tried before ".json".
  std::stable_sort(loaders.begin(), loaders.end(),
                   [](const LoaderEntry& a, const LoaderEntry& b) { return a.extension.size() > b.extension.size(); });
}

void Assets::RegisterTextLoader(std::string extension, TextLoader loader) {
  // The wrapper does the file reading, so a text loader sees contents only and is not called when
  // the read fails.
  RegisterLoader(std::move(extension),
                 [loader = std::move(loader)](const std::string& file, const std::string& resourcePath,
                                              std::string& error) -> std::shared_ptr<Asset> {
                   std::string text;
                   if (!ReadFile(file, text, error)) return nullptr;
                   return loader(text, resourcePath, error);
                 });
}

bool Assets::IsSafePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound includes the size so that a trailing slash is caught: for "Levels/" start becomes 7,
  // the size, and the empty last part is refused.
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    std::string_view part = p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// Looks at files only: a cached asset whose file has gone gives false, and a file that its loader
// would reject gives true.
bool Assets::Exists(std::string_view path) {
  if (!IsSafePath(path)) return false;
  for (auto& l : State().loaders)
    if (FileSystem::IsRegularFile(State().root + "/" + std::string(path) + l.extension)) return true;
  return false;
}

std::shared_ptr<Asset> Assets::LoadAs(std::string_view pathView, const std::function<bool(const Asset*)>& accepts,
                                      bool quietIfMissing) {
  std::string path(pathView);
  if (!IsSafePath(path)) {
    Log::Error("Assets: refused resource path \"{}\" (must stay inside the resource root)", path);
    return nullptr;
  }
  auto& s = State();
  if (auto it = s.cache.find(path); it != s.cache.end())
    for (auto& a : it->second)
      if (accepts(a.get())) return a;

  bool foundFile = false, otherKind = false;
  for (size_t i = 0; i < s.loaders.size(); ++i) {
    std::string file = s.root + "/" + path + s.loaders[i].extension;
    if (!FileSystem::IsRegularFile(file)) continue;
    // A file with a longer extension ("X.prefab.json") is not also the plain one ("X.json").
    foundFile = true;
    std::string error;
    auto asset = s.loaders[i].loader(file, path, error);
    // A failed load moves on to the next extension. foundFile is already set, so the failure is
    // not reported a second time as a missing asset.
    if (!asset) {
      Log::Error("Assets: cannot load \"{}\" from {}: {}", path, file, error);
      continue;
    }
    asset->resourcePath_ = path;
    // Cached even when it is not the kind asked for, so a later request for that kind finds it
    // without reading the file again.
    s.cache[path].push_back(asset);
    if (accepts(asset.get())) return asset;
    // Not final yet: a later extension may still supply the requested kind, and then no error is
    // logged.
    otherKind = true;
  }
  if (!foundFile && !quietIfMissing) Log::Error("Assets: no asset at \"{}\" under {}", path, s.root);
  if (otherKind) Log::Error("Assets: \"{}\" is not of the requested kind", path);
  return nullptr;
}

// The path is not checked until Update runs the request; a refused one then ends as done with a
// null asset.
std::shared_ptr<LoadRequest> Assets::LoadAsyncAs(std::string_view path, std::function<bool(const Asset*)> accepts) {
  auto r = std::make_shared<LoadRequest>();
  r->path_ = std::string(path);
  r->accepts_ = std::move(accepts);
  State().requests.push_back(r);
  return r;
}

std::shared_ptr<AsyncOperation> Assets::UnloadUnusedAssets() {
  auto op = std::make_shared<UnloadOperation>();
  State().unloads.push_back(op);
  return op;
}

void Assets::Update() {
  auto& s = State();
  // Taken out of the state first, so a request queued by a loader during this loop waits for the
  // next Update and does not disturb the iteration.
  auto requests = std::move(s.requests);
  s.requests.clear();
  for (auto& r : requests) {
    r->asset_ = LoadAs(r->path_, r->accepts_);
    // Set after a failed load too: done means finished, and a null asset_ marks the failure.
    r->done_ = true;
  }
  // Unloading: the first frame releases, the next one reports completion, so code that waits on it
  // always spans a frame, as it would with a real background collection.
  for (auto& op : s.unloads) {
    if (op->framesSeen++ == 0) {
      ReleaseUnused();
      op->SetProgress(0.5f);
    } else {
      op->Finish();
    }
  }
  // Removal drops just the queue's reference; a caller that kept the pointer can still see the
  // finished operation.
  std::erase_if(s.unloads, [](const std::shared_ptr<UnloadOperation>& op) { return op->IsDone(); });
}

size_t Assets::CachedCount() {
  size_t n = 0;
  for (auto& [path, list] : State().cache) n += list.size();
  return n;
}

// Root and loaders are kept. Dropped requests and unloads never become done, so nothing may still
// be waiting on them. Assets held elsewhere live on, but loading their path again creates a new
// object.
void Assets::Reset() {
  auto& s = State();
  s.cache.clear();
  s.requests.clear();
  s.unloads.clear();
}

}  // namespace engine
