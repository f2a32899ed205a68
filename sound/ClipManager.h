#pragma once
// The clip cache: clips by name, loaded asynchronously on first request and ranked by recency.
// Each frame it takes finished loads and trims the cache to its size by unloading the least
// recently requested clips that no channel holds and that are not loading; held and loading clips
// are passed over, so the cache may stay above its size for a while.
//
// An unloaded clip's samples are freed once the asset cache lets go too, at the next
// Assets::UnloadUnusedAssets (the level loop runs one on every level change).

#include "sound/Clip.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace Dovra {

class ClipManager {
 public:
  // Clips load from `assetRoot` + "/" + name (name alone with an empty root).
  ClipManager(const std::string& assetRoot, int32_t cacheSize);
  ClipManager(const ClipManager&) = delete;
  ClipManager& operator=(const ClipManager&) = delete;

  // The clip under this name, requested now if it is new; it becomes the most recent.
  Clip* Load(const std::string& name, bool useNativeAudio);
  void ManualUpdate();
  // Unloads every clip without references that is not loading.
  void UnloadUnused();
  // Drops one reference of a known clip and unloads it when none remains and it is not loading.
  void TryUnload(const std::string& name);
  // A known clip's length in seconds, else 0.
  float GetClipLength(const std::string& name) const;
  // Null for a name never requested (or unloaded since).
  Clip* Find(const std::string& name) const;

  size_t Count() const { return clips.size(); }
  // Most recently requested first.
  const std::list<Clip*>& RankedClips() const { return rankedClips; }
  const std::string& RootPath() const { return rootPath; }

 private:
  void Unload(Clip* clip);

  std::unordered_map<std::string, std::unique_ptr<Clip>> clips;
  std::list<Clip*> rankedClips;
  size_t cacheSize;
  std::string rootPath;
};

}  // namespace Dovra
