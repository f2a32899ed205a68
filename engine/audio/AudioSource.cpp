/*
 * Plays a clip through a three-state machine whose position comes from an OpenAL source when one
 * is held and otherwise from the clock. Play, UnPause and OnOutputOpened start sound through
 * StartDevicePlayback; when that gets no source, the clock they keep carries on alone. A clip's
 * natural end is noticed in Settle, so IsPlaying, time, SetTime, SetLoop and Pause call it before
 * trusting state_. Play registers the object with Audio once, and OnDestroy or the destructor
 * undoes that.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double Clock() { return Time::UnscaledTime(); }

// Frame times are floats summed into a double: a clip of exactly five 0.02 s frames must end on
// the fifth. Far below one sample at any rate.
constexpr double kEndTolerance = 1e-5;

}  // namespace

AudioSource::~AudioSource() {
  // Only a source that has played is known to the device; templates checked in a scratch scene
  // never get here with anything to release.
  ReleaseDeviceSource();
  if (tracked_) Audio::Untrack(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  // Detach before the old clip can go: its device buffer cannot be deleted while attached.
  if (deviceSource_) alSourcei(deviceSource_, AL_BUFFER, 0);
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  ApplyVolume();
}

// Position is elapsed time multiplied by pitch, so a new pitch alone would rescale the time
// already played. At 2 s with pitch 1, switching to 2 would jump to 4 s; moving startClock_ to 1 s
// before now keeps the position at 2 s.
void AudioSource::SetPitch(float pitch) {
  if (state_ == State::Playing) {
    double position = ClockPosition();
    pitch_ = pitch;
    startClock_ = Clock() - position / EffectivePitch();
  } else {
    pitch_ = pitch;
  }
  ApplyPitch();
}

void AudioSource::SetLoop(bool loop) {
  // Both this and the Wrap below must see the old loop_: a clip that has already ended stays ended
  // even if looping is now turned on.
  Settle();
  if (state_ == State::Playing) {
    // Keep the place inside the clip: an unwrapped position past the end would end it at once.
    double position = Wrap(ClockPosition());
    startClock_ = Clock() - position / EffectivePitch();
  }
  loop_ = loop;
  if (deviceSource_) alSourcei(deviceSource_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// pitch_ keeps the value as set and is limited only here. The result is never zero, so positions
// can be divided by it: 0 and -1 give 1/64, 20 gives 16.
float AudioSource::EffectivePitch() const {
  if (!(pitch_ >= kMinPitch)) return kMinPitch;  // also catches NaN
  return std::min(pitch_, kMaxPitch);
}

double AudioSource::ClockPosition() const {
  switch (state_) {
    case State::Playing:
      return std::max(0.0, Clock() - startClock_) * EffectivePitch();
    case State::Paused:
      return pausedPosition_;
    case State::Stopped:
      break;
  }
  return 0;
}

// At 12 s in a 5 s clip this gives 2 when looping and 5 when not. A missing or empty clip gives 0,
// which also keeps fmod from dividing by zero.
double AudioSource::Wrap(double position) const {
  double length = clip_ ? clip_->Length() : 0;
  if (length <= 0) return 0;
  return loop_ ? std::fmod(position, length) : std::min(position, length);
}

void AudioSource::Settle() const {
  if (state_ != State::Playing) return;
  if (!clip_) {
    state_ = State::Stopped;
    return;
  }
  if (deviceSource_) {
    // Starts as stopped, so a query that writes nothing counts as the end of the clip.
    ALint s = AL_STOPPED;
    alGetSourcei(deviceSource_, AL_SOURCE_STATE, &s);
    if (s != AL_PLAYING && s != AL_PAUSED) state_ = State::Stopped;
  } else if (!loop_ && ClockPosition() >= clip_->Length() - kEndTolerance) {
    state_ = State::Stopped;
  }
}

void AudioSource::Play() {
  if (!tracked_) {
    Audio::Track(this);
    tracked_ = true;
  }
  if (!clip_) {
    Stop();
    return;
  }
  state_ = State::Playing;
  // Set even when a device will play, since time falls back to the clock if no source can be had.
  startClock_ = Clock();
  StartDevicePlayback(0);
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  if (deviceSource_) alSourceStop(deviceSource_);
}

void AudioSource::Pause() {
  Settle();
  if (state_ != State::Playing) return;
  // Must come before the state change: without a device, time() in the Paused state would return
  // the previous pausedPosition_.
  pausedPosition_ = time();
  state_ = State::Paused;
  if (deviceSource_) alSourcePause(deviceSource_);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  startClock_ = Clock() - pausedPosition_ / EffectivePitch();
  // A paused device source resumes in place. With no source, for instance after the output closed
  // during the pause, s stays AL_STOPPED and playback is started afresh at the paused position.
  ALint s = AL_STOPPED;
  if (deviceSource_) alGetSourcei(deviceSource_, AL_SOURCE_STATE, &s);
  if (s == AL_PAUSED)
    alSourcePlay(deviceSource_);
  else
    StartDevicePlayback(pausedPosition_);
}

bool AudioSource::IsPlaying() const {
  Settle();
  return state_ == State::Playing;
}

bool AudioSource::IsPaused() const { return state_ == State::Paused; }

float AudioSource::time() const {
  Settle();
  if (state_ == State::Stopped) return 0;
  if (deviceSource_) {
    ALfloat offset = 0;
    alGetSourcef(deviceSource_, AL_SEC_OFFSET, &offset);
    return offset;
  }
  return static_cast<float>(Wrap(ClockPosition()));
}

void AudioSource::SetTime(float seconds) {
  Settle();
  if (state_ == State::Stopped || !clip_) return;
  double t = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->Length()));
  if (state_ == State::Playing)
    startClock_ = Clock() - t / EffectivePitch();
  else
    pausedPosition_ = t;
  if (deviceSource_) alSourcef(deviceSource_, AL_SEC_OFFSET, static_cast<ALfloat>(t));
}

void AudioSource::StartDevicePlayback(double position) {
  if (!Audio::IsOpen() || !clip_) return;
  unsigned buffer = clip_->DeviceBuffer();
  if (!buffer) {
    // Without a source, Settle and time() go by the clock, so the clip runs on silently.
    ReleaseDeviceSource();
    return;
  }
  if (!deviceSource_) {
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    // Out of device sources: this one carries on silent, on the clock.
    if (alGetError() != AL_NO_ERROR) return;
    deviceSource_ = s;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
  }
  // OpenAL refuses a new buffer on a playing or paused source, so stop first. The offset is set
  // after the buffer because it refers to the attached one.
  alSourceStop(deviceSource_);
  alSourcei(deviceSource_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(deviceSource_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  ApplyVolume();
  ApplyPitch();
  if (position > 0) alSourcef(deviceSource_, AL_SEC_OFFSET, static_cast<ALfloat>(position));
  alSourcePlay(deviceSource_);
}

void AudioSource::ReleaseDeviceSource() {
  if (!deviceSource_) return;
  // Once the output is closed the id is just forgotten, with no OpenAL call.
  if (Audio::IsOpen()) {
    alSourceStop(deviceSource_);
    alSourcei(deviceSource_, AL_BUFFER, 0);
    alDeleteSources(1, &deviceSource_);
  }
  deviceSource_ = 0;
}

void AudioSource::ApplyVolume() {
  if (!deviceSource_) return;
  // NaN is tested separately because clamp would pass it through.
  float gain = std::isnan(volume_) ? 0.0f : std::clamp(volume_, 0.0f, 1.0f);
  alSourcef(deviceSource_, AL_GAIN, gain);
}

void AudioSource::ApplyPitch() {
  if (deviceSource_) alSourcef(deviceSource_, AL_PITCH, EffectivePitch());
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// Stops rather than pauses, so enabling again starts from the beginning, if playOnAwake_ is set.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  ReleaseDeviceSource();
  if (tracked_) {
    Audio::Untrack(this);
    tracked_ = false;
  }
}

// Must run while the device is still open, since it reads the offset from it.
void AudioSource::OnOutputClosing() {
  Settle();
  // Carry the device's position over to the clock, so playback goes on where it was.
  if (deviceSource_ && state_ != State::Stopped) {
    ALfloat offset = 0;
    alGetSourcef(deviceSource_, AL_SEC_OFFSET, &offset);
    if (state_ == State::Playing)
      startClock_ = Clock() - offset / EffectivePitch();
    else
      pausedPosition_ = offset;
  }
  ReleaseDeviceSource();
}

void AudioSource::OnOutputOpened() {
  Settle();
  // A paused source is left alone here; UnPause starts it on the new device.
  if (state_ == State::Playing) StartDevicePlayback(Wrap(ClockPosition()));
}

void RegisterAudioTypes(ComponentRegistry& registry) { registry.Add<AudioSource>("AudioSource"); }

}  // namespace engine
