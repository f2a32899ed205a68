#pragma once
// Plays sound effects and music by clip name on a fixed set of channels: two for music (so that a
// change can cross-fade) and seChannelCount for effects. Clips load asynchronously on first use
// and stay in a small least-recently-used cache. All levels are decibels, 0 dB being full level;
// a channel's level is its own faded volume plus the modifier of its kind (masterVolume +
// seVolume for effects, masterVolume + bgmVolume for music).
//
// It has no frame callback of its own: its owner calls ManualStart once and ManualUpdate with the
// capped unscaled frame time every frame.
//
// Decisions beyond the plain design, each because the plain rule loses or sticks sound:
// - a new music request while a reservation waits replaces the waiting music (the reserved
//   channel would otherwise stay paused for ever, or a second reservation cut the playing music);
// - a fade-in ends at the requested volume, not at full level;
// - a fade of 0 s or less stops at once (the fade speed would be infinite);
// - a clip shorter than one frame still frees its channel when it ends.

#include "engine/scene/Component.h"
#include "sound/Channel.h"
#include "sound/ClipManager.h"
#include "sound/Decibel.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Dovra {

class SoundManager : public engine::Component {
 public:
  // Passed as an overlap: start when the current music has ended.
  static constexpr float OverlapDurationUntilEnd = -std::numeric_limits<float>::infinity();
  // PlaySe's answer when nothing was started.
  static constexpr int32_t NoChannel = -2147483647;

  // ---- scene settings ----
  int32_t seChannelCount = 4;
  float masterVolume = 0;
  float bgmVolume = 0;
  float seVolume = 0;
  std::string assetRootPath;
  float silenceDb = -80;
  int32_t clipCacheSize = 32;

  template <class V>
  void Reflect(V& v) {
    v("seChannelCount", seChannelCount);
    v("masterVolume", masterVolume);
    v("bgmVolume", bgmVolume);
    v("seVolume", seVolume);
    v("assetRootPath", assetRootPath);
    v("silenceDb", silenceDb);
    v("clipCacheSize", clipCacheSize);
  }

  // The started manager; null before ManualStart and after it is destroyed.
  static SoundManager* Instance();
  static float ToDecibel(float value) { return Dovra::ToDecibel(value); }
  static float FromDecibel(float decibel) { return Dovra::FromDecibel(decibel); }

  void ManualStart();
  void ManualUpdate(float deltaTime);

  // Returns the channel index used, or NoChannel.
  int32_t PlaySe(const std::string& name, float volume = 0, bool loop = false, bool stopSame = false,
                 float pitch = 1, float delay = 0, bool useNativeAudio = false);
  void StopSe(int32_t channelIndex, float fadeDuration);
  void StopSe(const std::string& name, float fadeDuration);
  void SetSePitch(int32_t channelIndex, float pitch);
  void SetSeVolume(int32_t channelIndex, float volume);
  void StopAllLoopSe();
  void StopAllSe();

  void PlayBgm(const std::string& name, float volume = 0, bool loop = true, float fadeOutDuration = 0,
               float fadeInDuration = 0, float overlapDuration = 0, bool ignoreSame = false);
  void ReserveBgm(const std::string& name, float volume = 0, bool loop = true, float fadeInDuration = 0,
                  bool ignoreSame = false);
  void StopBgm(float fadeDuration);
  // Music fades out over 0.5 s (at once when `immediately`); every effect stops at once.
  void StopAll(bool immediately);

  void Preload(const std::string& name, bool useNativeAudio = false);
  void Preload(const std::vector<std::string>& names, bool useNativeAudio = false);
  void UnloadUnused();
  bool IsClipLoading(const std::string& name) const;
  bool IsAnyClipLoading(const std::vector<std::string>& names) const;

  bool BgmPlaying() const;
  bool BgmLooping() const;
  // The current music's clip name, or null.
  const std::string* BgmName() const;
  float MasterVolume() const { return masterVolume; }
  void SetMasterVolume(float decibel) { masterVolume = decibel; }
  float SilenceThresholdDb() const { return silenceDb; }

  // ---- state, for the debug menu and tests ----
  const std::vector<std::unique_ptr<Channel>>& SeChannels() const { return seChannels; }
  const std::vector<std::unique_ptr<Channel>>& BgmChannels() const { return bgmChannels; }
  int32_t NextBgmChannelIndex() const { return nextBgmChannelIndex; }
  bool BgmReserved() const { return bgmReserved; }
  const Dovra::ClipManager* ClipManager() const { return clipManager.get(); }
  Dovra::ClipManager* ClipManager() { return clipManager.get(); }

  void OnDestroy() override;

 private:
  bool Started() const { return clipManager != nullptr; }
  Channel* SeChannel(int32_t index) const;
  Channel& CurrentBgmChannel() const { return *bgmChannels[static_cast<size_t>(1 - nextBgmChannelIndex)]; }
  // The change of music that PlayBgm, ReserveBgm and StopBgm share; a null or empty name only
  // stops the current music.
  void ChangeBgm(const std::string* name, float volume, bool loop, float fadeOutDuration, float fadeInDuration,
                 float overlapDuration, bool ignoreSame);

  std::vector<std::unique_ptr<Channel>> seChannels;
  std::vector<std::unique_ptr<Channel>> bgmChannels;
  int32_t nextBgmChannelIndex = 0;
  std::unique_ptr<Dovra::ClipManager> clipManager;
  bool bgmReserved = false;
};

void RegisterSoundTypes(engine::ComponentRegistry& registry);

}  // namespace Dovra
