/*
 * Routes play requests to channels and supplies them with clips from the cache. An effect takes an
 * idle channel or replaces the one due to end soonest. Music alternates between two channels:
 * nextBgmChannelIndex names the one for the next request, and the other counts as current.
 * ManualUpdate advances the clips first, so that channels see a load finished in the same frame,
 * then the channels, then a waiting reservation.
 */
#include "sound/SoundManager.h"

#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace Dovra {
namespace {

SoundManager* instance = nullptr;

bool SameName(const std::string* a, const std::string& b) { return a && *a == b; }

}  // namespace

SoundManager* SoundManager::Instance() { return instance; }

void SoundManager::ManualStart() {
  if (Started()) return;
  engine::GameObject* go = gameObject();
  bgmChannels.push_back(std::make_unique<Channel>(go, "BgmChannel0"));
  bgmChannels.push_back(std::make_unique<Channel>(go, "BgmChannel1"));
  for (int32_t i = 0; i < seChannelCount; ++i)
    seChannels.push_back(std::make_unique<Channel>(go, "SeChannel" + std::to_string(i)));
  // Created last, because Started() tests this pointer and the music calls then use both music
  // channels unchecked. Channel count and cache size are read only in this method, so later
  // changes to them have no effect.
  clipManager = std::make_unique<Dovra::ClipManager>(assetRootPath, clipCacheSize);
  instance = this;
}

void SoundManager::ManualUpdate(float deltaTime) {
  if (!Started()) return;
  clipManager->ManualUpdate();
  float seModifier = masterVolume + seVolume;
  for (auto& c : seChannels) c->ManualUpdate(deltaTime, seModifier, silenceDb);
  float bgmModifier = masterVolume + bgmVolume;
  for (auto& c : bgmChannels) c->ManualUpdate(deltaTime, bgmModifier, silenceDb);
  // The old music sits on the next channel after the flip; once it is done the reserved one goes.
  if (bgmReserved && !bgmChannels[static_cast<size_t>(nextBgmChannelIndex)]->Busy()) {
    CurrentBgmChannel().Unpause();
    bgmReserved = false;
  }
}

int32_t SoundManager::PlaySe(const std::string& name, float volume, bool loop, bool stopSame, float pitch,
                             float delay, bool useNativeAudio) {
  // A level equal to the threshold counts as silent: with silenceDb -80, masterVolume 0, seVolume
  // -20 and volume -60, nothing is played or loaded.
  if (!Started() || silenceDb >= masterVolume + seVolume + volume) return NoChannel;
  int32_t chosen = -1, soonest = -1;
  auto earliest = Channel::DateTime::max();
  for (int32_t i = 0; i < static_cast<int32_t>(seChannels.size()); ++i) {
    Channel& c = *seChannels[static_cast<size_t>(i)];
    if (c.Busy()) {
      if (stopSame && SameName(c.ClipName(), name)) {
        c.StopImmediately();
        chosen = i;
        break;
      }
      // Loops end at the maximum date-time, so they are never the one replaced.
      if (c.EstimatedEndTime() < earliest) {
        earliest = c.EstimatedEndTime();
        soonest = i;
      }
    } else if (chosen < 0) {
      // The first idle channel is remembered, but the scan goes on: with stopSame, a later channel
      // already holding this clip is preferred.
      chosen = i;
    }
  }
  if (chosen < 0) chosen = soonest;
  // Still -1 when every channel is looping; the effect is then refused before its clip is
  // requested.
  if (chosen < 0) return NoChannel;
  Clip* clip = clipManager->Load(name, useNativeAudio);
  seChannels[static_cast<size_t>(chosen)]->RequestPlay(clip, volume, seVolume + masterVolume, loop, pitch, delay, 0,
                                                       false, silenceDb, useNativeAudio);
  return chosen;
}

Channel* SoundManager::SeChannel(int32_t index) const {
  // NoChannel fails this test too, so PlaySe's result can go to StopSe, SetSePitch or SetSeVolume
  // unchecked.
  if (index < 0 || index >= static_cast<int32_t>(seChannels.size())) return nullptr;
  return seChannels[static_cast<size_t>(index)].get();
}

void SoundManager::StopSe(int32_t channelIndex, float fadeDuration) {
  if (Channel* c = SeChannel(channelIndex)) c->Stop(fadeDuration, silenceDb);
}

void SoundManager::StopSe(const std::string& name, float fadeDuration) {
  for (auto& c : seChannels)
    if (SameName(c->ClipName(), name)) c->Stop(fadeDuration, silenceDb);
}

void SoundManager::SetSePitch(int32_t channelIndex, float pitch) {
  if (Channel* c = SeChannel(channelIndex)) c->SetPitch(pitch);
}

void SoundManager::SetSeVolume(int32_t channelIndex, float volume) {
  if (Channel* c = SeChannel(channelIndex)) c->SetFadedVolume(volume);
}

void SoundManager::StopAllLoopSe() {
  for (auto& c : seChannels)
    if (c->Busy() && c->Looping()) c->StopImmediately();
}

void SoundManager::StopAllSe() {
  for (auto& c : seChannels) c->StopImmediately();
}

void SoundManager::PlayBgm(const std::string& name, float volume, bool loop, float fadeOutDuration,
                           float fadeInDuration, float overlapDuration, bool ignoreSame) {
  if (!Started() || silenceDb >= masterVolume + bgmVolume + volume) return;
  ChangeBgm(&name, volume, loop, fadeOutDuration, fadeInDuration, overlapDuration, ignoreSame);
}

void SoundManager::ReserveBgm(const std::string& name, float volume, bool loop, float fadeInDuration,
                              bool ignoreSame) {
  if (!Started() || silenceDb >= masterVolume + bgmVolume + volume) return;
  ChangeBgm(&name, volume, loop, 0, fadeInDuration, OverlapDurationUntilEnd, ignoreSame);
}

void SoundManager::StopBgm(float fadeDuration) {
  if (!Started()) return;
  ChangeBgm(nullptr, 0, false, fadeDuration, 0, 0, false);
}

void SoundManager::StopAll(bool immediately) {
  StopBgm(immediately ? 0.0f : 0.5f);
  StopAllSe();
}

void SoundManager::ChangeBgm(const std::string* name, float volume, bool loop, float fadeOut, float fadeIn,
                             float overlap, bool ignoreSame) {
  // Compared before a reservation is undone, so asking for the music that is already waiting
  // leaves the reservation in place.
  if (ignoreSame && name && SameName(CurrentBgmChannel().ClipName(), *name)) return;
  if (bgmReserved) {
    // The waiting music never sounded: drop it, and the music still playing is current again.
    CurrentBgmChannel().StopImmediately();
    nextBgmChannelIndex = 1 - nextBgmChannelIndex;
    bgmReserved = false;
  }
  if (overlap == OverlapDurationUntilEnd) {
    bgmReserved = true;
    // Left at minus infinity, the overlap would make the start delay below infinite; the paused
    // flag does the waiting instead.
    overlap = 0;
    fadeOut = 0;
  } else {
    Channel& current = CurrentBgmChannel();
    if (current.Busy()) {
      current.Stop(fadeOut, silenceDb);
    } else {
      // With nothing to fade out, the new music need not wait. A negative overlap survives as a
      // gap: -1 gives a delay of 1 s.
      fadeOut = 0;
      overlap = std::min(overlap, 0.0f);
    }
  }
  if (name && !name->empty()) {
    Clip* clip = clipManager->Load(*name, false);
    // The delay is what remains of the fade-out before the overlap: fadeOut 2 and overlap 0.5
    // start the new music after 1.5 s.
    bgmChannels[static_cast<size_t>(nextBgmChannelIndex)]->RequestPlay(
        clip, volume, bgmVolume + masterVolume, loop, 1, fadeOut - overlap, fadeIn, bgmReserved, silenceDb, false);
  }
  // A plain stop flips as well, so the channel fading out is no longer the current one.
  nextBgmChannelIndex = 1 - nextBgmChannelIndex;
}

void SoundManager::Preload(const std::string& name, bool useNativeAudio) {
  // Takes no reference, so preloading more than clipCacheSize clips lets the trim drop the
  // earliest once they have loaded.
  if (Started()) clipManager->Load(name, useNativeAudio);
}

void SoundManager::Preload(const std::vector<std::string>& names, bool useNativeAudio) {
  for (auto& n : names) Preload(n, useNativeAudio);
}

void SoundManager::UnloadUnused() {
  if (Started()) clipManager->UnloadUnused();
}

bool SoundManager::IsClipLoading(const std::string& name) const {
  if (!Started()) return false;
  Clip* clip = clipManager->Find(name);
  // False for a failed clip too, so a wait on this also ends after a failure. ManualUpdate must
  // keep running meanwhile, since it collects finished loads.
  return clip && clip->Loading();
}

bool SoundManager::IsAnyClipLoading(const std::vector<std::string>& names) const {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return IsClipLoading(n); });
}

// While a reservation waits, the current channel is the reserved one, so these three describe the
// waiting music, not the one still heard.
bool SoundManager::BgmPlaying() const { return Started() && CurrentBgmChannel().Playing(); }
bool SoundManager::BgmLooping() const { return Started() && CurrentBgmChannel().Looping(); }
const std::string* SoundManager::BgmName() const { return Started() ? CurrentBgmChannel().ClipName() : nullptr; }

void SoundManager::OnDestroy() {
  // Channels let go first, as they hold plain pointers to clips that clipManager owns and frees.
  for (auto& c : seChannels) c->Release();
  for (auto& c : bgmChannels) c->Release();
  seChannels.clear();
  bgmChannels.clear();
  clipManager.reset();  // each clip lets go of its loaded asset
  if (instance == this) instance = nullptr;
}

void RegisterSoundTypes(engine::ComponentRegistry& registry) { registry.Add<SoundManager>("SoundManager"); }

}  // namespace Dovra
