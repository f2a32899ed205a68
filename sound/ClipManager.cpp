/*
 * Owns the clips in a map by name and ranks plain pointers to them in a list, newest request
 * first. Load adds or re-ranks an entry, and ManualUpdate settles finished loads before it trims
 * from the old end. Single removals go through Unload, which keeps map and list in step.
 */
#include "sound/ClipManager.h"

namespace Dovra {

ClipManager::ClipManager(const std::string& assetRoot, int32_t size)
    : cacheSize(size > 0 ? static_cast<size_t>(size) : 0), rootPath(assetRoot.empty() ? "" : assetRoot + "/") {}

Clip* ClipManager::Load(const std::string& name, bool useNativeAudio) {
  if (auto it = clips.find(name); it != clips.end()) {
    Clip* clip = it->second.get();
    // Splicing keeps the list node, so ListNode stays valid. A failed clip is returned as it is,
    // without a new load, until it has been unloaded.
    rankedClips.splice(rankedClips.begin(), rankedClips, clip->ListNode);
    return clip;
  }
  auto clip = std::make_unique<Clip>(name, engine::Assets::LoadAsync(rootPath + name), useNativeAudio);
  Clip* raw = clip.get();
  rankedClips.push_front(raw);
  raw->ListNode = rankedClips.begin();
  clips.emplace(name, std::move(clip));
  return raw;
}

void ClipManager::ManualUpdate() {
  for (auto& [name, clip] : clips) clip->ManualUpdate();
  // From the oldest towards the newest; `it` is the boundary below which everything was passed over.
  auto it = rankedClips.end();
  // With size 2 and A, B, C, D from newest to oldest, D held: D is passed over, C and B go, A and
  // D stay.
  while (rankedClips.size() > cacheSize && it != rankedClips.begin()) {
    auto candidate = std::prev(it);
    Clip* clip = *candidate;
    if (!clip->Referenced() && !clip->Loading())
      Unload(clip);  // erases `candidate`; `it` stays valid
    else
      it = candidate;
  }
}

void ClipManager::UnloadUnused() {
  for (auto it = rankedClips.begin(); it != rankedClips.end();) {
    Clip* clip = *it++;
    if (!clip->Referenced() && !clip->Loading()) Unload(clip);
  }
}

void ClipManager::TryUnload(const std::string& name) {
  Clip* clip = Find(name);
  if (!clip) return;
  clip->Release();
  if (!clip->Referenced() && !clip->Loading()) Unload(clip);
}

float ClipManager::GetClipLength(const std::string& name) const {
  Clip* clip = Find(name);
  return clip ? clip->Length() : 0.0f;
}

Clip* ClipManager::Find(const std::string& name) const {
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second.get();
}

void ClipManager::Unload(Clip* clip) {
  clip->Unload();
  // The list entry goes first, because ListNode is read from the clip itself.
  rankedClips.erase(clip->ListNode);
  clips.erase(clips.find(clip->Name()));  // frees the clip: nothing may touch it after this
}

}  // namespace Dovra
