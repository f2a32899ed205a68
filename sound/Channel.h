#pragma once
// One playback channel of the sound manager: an engine audio source on its own child object,
// the clip it holds, its level in decibels and its fade.
//
// States: idle -> requested (waiting for its start delay and for the clip to load; frozen while
// paused, as reserved music is) -> playing (fading while the fade speed is not 0) -> idle, by an
// immediate stop, a finished fade-out or the end of a clip that does not loop.

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "sound/Clip.h"

#include <optional>
#include <string>

namespace Dovra {

class Channel {
 public:
  using DateTime = engine::Time::WallClock::time_point;

  // Creates the child object `name` under `parent` with its audio source.
  Channel(engine::GameObject* parent, const std::string& name);
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // The source was started and has not been stopped.
  bool Playing() const { return playing; }
  Dovra::Clip* Clip() const { return clip; }
  // A stored failure (the clip that could not load when the channel was to start it).
  const std::optional<std::string>& Exception() const { return exception; }
  // The requested volume capped at 0 dB.
  float BaseVolume() const { return baseVolume; }
  // The level last applied to the source, in dB.
  float Volume() const { return volume; }
  DateTime EstimatedEndTime() const { return estimatedEndTime; }
  bool Busy() const { return playRequested || playing; }
  bool Looping() const { return source && source->loop(); }
  // The clip's name, or null without a clip.
  const std::string* ClipName() const { return clip ? &clip->Name() : nullptr; }
  float FadedVolume() const { return fadedVolume; }
  float FadeSpeed() const { return fadeSpeed; }
  bool Paused() const { return paused; }
  engine::AudioSource* Source() const { return source.Get(); }

  // Starts `clip` after `delay` seconds (and once it has loaded). A fade duration above 0 fades
  // in from silence; `baseVolume` above 0 dB plays louder than BaseVolume says until a fade.
  void RequestPlay(Dovra::Clip* clip, float baseVolume, float volumeModifier, bool loop, float pitch, float delay,
                   float fadeDuration, bool startWithPaused, float silenceDb, bool useNativeAudio);
  void ManualUpdate(float deltaTime, float volumeModifier, float silenceDb);
  void StopImmediately();
  // Fades out to silence over `fadeDuration` seconds, then stops; at once for 0 or less.
  void Stop(float fadeDuration, float silenceDb);
  void SetPitch(float pitch);
  void SetFadedVolume(float decibel) { fadedVolume = decibel; }
  void Unpause() { paused = false; }
  // Lets go of the clip and destroys the source's object (teardown).
  void Release();

 private:
  void UpdateVolume(float volumeModifier, bool startedNow);

  engine::Ref<engine::GameObject> object;
  engine::Ref<engine::AudioSource> source;
  Dovra::Clip* clip = nullptr;
  std::optional<std::string> exception;
  float baseVolume = 0;
  float volume = 0;
  DateTime estimatedEndTime{};
  bool playing = false;
  bool playRequested = false;
  bool actuallyStarted = false;
  float delay = 0;
  float fadeSpeed = 0;
  float fadedVolume = 0;
  bool paused = false;
};

}  // namespace Dovra
