#include "sound/Channel.h"

#include "engine/scene/Scene.h"
#include "sound/Decibel.h"

#include <algorithm>
#include <chrono>

namespace Dovra {

Channel::Channel(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* go = parent->scene()->CreateObject(name, parent->transform());
  auto* s = go->AddComponent<engine::AudioSource>();
  s->SetPlayOnAwake(false);
  object = go;
  source = s;
}

void Channel::RequestPlay(Dovra::Clip* newClip, float newBaseVolume, float volumeModifier, bool loop, float pitch,
                          float newDelay, float fadeDuration, bool startWithPaused, float silenceDb,
                          bool /*useNativeAudio*/) {
  if (!newClip || newClip->Exception()) return;
  StopImmediately();
  baseVolume = volume = std::min(newBaseVolume, 0.0f);
  if (source) {
    source->SetLoop(loop);
    source->SetPitch(pitch);
  }
  clip = newClip;
  clip->Refer();
  playRequested = true;
  exception.reset();
  // A negative duration would turn the fade-in into a fade-out from silence: no fade instead.
  if (fadeDuration > 0) {
    fadeSpeed = (newBaseVolume - silenceDb) / fadeDuration;
    fadedVolume = silenceDb;
  } else {
    fadeSpeed = 0;
    fadedVolume = newBaseVolume;
  }
  if (source) source->SetVolume(FromDecibel(fadedVolume + volumeModifier));
  delay = newDelay;
  paused = startWithPaused;
  ManualUpdate(0, volumeModifier, silenceDb);
  if (loop) {
    estimatedEndTime = DateTime::max();
  } else {
    auto length = std::chrono::duration<double>(clip ? clip->Length() : 0.0f);
    estimatedEndTime = engine::Time::UtcNow() + std::chrono::duration_cast<DateTime::duration>(length);
  }
}

void Channel::ManualUpdate(float deltaTime, float volumeModifier, float silenceDb) {
  if (paused) return;
  bool startedNow = false;
  if (playRequested) {
    float before = delay;
    delay -= deltaTime;
    if (before <= 0 && !clip->Loading()) {
      playRequested = false;
      if (clip->AudioClip() && source) {
        source->SetClip(clip->AudioClip());
        source->Play();
        playing = true;
        startedNow = true;
      } else {
        // Failed to load: the channel goes idle and keeps the reason.
        exception = clip->Exception();
        StopImmediately();
        return;
      }
    }
  }
  if (!playing) return;
  if (fadeSpeed != 0) {
    fadedVolume += fadeSpeed * deltaTime;
    if (fadeSpeed > 0) {
      // A fade-in ends at the requested level, not at full level.
      if (fadedVolume >= baseVolume) {
        fadedVolume = baseVolume;
        fadeSpeed = 0;
      }
      fadedVolume = std::max(fadedVolume, silenceDb);
    } else {
      fadedVolume = std::clamp(fadedVolume, silenceDb, 0.0f);
      if (fadedVolume <= silenceDb) {
        StopImmediately();
        return;
      }
    }
  }
  UpdateVolume(volumeModifier, startedNow);
}

void Channel::UpdateVolume(float volumeModifier, bool startedNow) {
  if (source && source->IsPlaying()) {
    float level = fadedVolume + volumeModifier;
    if (level != volume) {
      volume = level;
      source->SetVolume(FromDecibel(level));
    }
    if (source->time() != 0) actuallyStarted = true;
  } else if (actuallyStarted || !startedNow) {
    // The clip ended. A clip shorter than a frame ends before any update sees it under way, so
    // "not playing on a later update" counts as ended as well, or it would hold the channel forever.
    StopImmediately();
  }
}

void Channel::StopImmediately() {
  if (source) source->Stop();
  if (clip) clip->Release();
  clip = nullptr;
  playRequested = false;
  actuallyStarted = false;
  playing = false;
}

void Channel::Stop(float fadeDuration, float silenceDb) {
  if (!(fadeDuration > 0)) {
    StopImmediately();
    return;
  }
  float speed = (silenceDb - baseVolume) / fadeDuration;
  // Already at or below silence (a quiet request under raised modifiers): a "fade-out" would rise.
  if (!(speed < 0)) {
    StopImmediately();
    return;
  }
  fadeSpeed = speed;
}

void Channel::SetPitch(float pitch) {
  if (source) source->SetPitch(pitch);
}

void Channel::Release() {
  StopImmediately();
  if (object) engine::Destroy(object.Get());
  object.Reset();
  source.Reset();
}

}  // namespace Dovra
