#pragma once
// Plays one AudioClip at a time, unpositioned (the game's sounds are not placed in space), with a
// volume, a pitch and a loop flag.
//
// State (playing, paused, playback time) is kept on the frame clock, the unscaled time the frame
// loop advances, and read from the device while one is open. Without a device, or when the device
// refused a source, a clip still "plays": IsPlaying() stays true for its length divided by the
// pitch and time() advances with the frames, so the game and its tests run the same silent.
//
// Volume is linear in [0, 1]; higher values are capped at full level. Pitch is a playback-speed
// factor in [kMinPitch, kMaxPitch] (OpenAL cannot play backwards or stand still).

#include "engine/audio/AudioClip.h"
#include "engine/assets/AssetJson.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class AudioSource final : public Component {
 public:
  static constexpr float kMinPitch = 1.0f / 64;
  static constexpr float kMaxPitch = 16.0f;

  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the clip from the beginning (restarts it if it plays).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip plays; false when stopped, paused or at the end of a clip that does not loop.
  bool IsPlaying() const;
  bool IsPaused() const;
  // Playback position in seconds of the clip, 0 when stopped.
  float time() const;
  // Moves the playback position (kept for the next UnPause when paused; ignored when stopped).
  void SetTime(float seconds);

  template <class V>
  void Reflect(V& v) {
    v("clip", clip_);
    v("volume", volume_);
    v("pitch", pitch_);
    v("loop", loop_);
    v("playOnAwake", playOnAwake_);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- used by Audio around a device change ----
  void OnOutputClosing();
  void OnOutputOpened();

 private:
  enum class State { Stopped, Playing, Paused };
  // Position on the frame clock, before wrapping a loop; may pass the clip's end.
  double ClockPosition() const;
  // Brings state_ up to date with the end of a clip (on the clock or on the device).
  void Settle() const;
  void StartDevicePlayback(double position);
  void ReleaseDeviceSource();
  void ApplyVolume();
  void ApplyPitch();
  float EffectivePitch() const;
  double Wrap(double position) const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;

  mutable State state_ = State::Stopped;
  // Playing: the clock time at which position 0 was (or would have been) played.
  mutable double startClock_ = 0;
  // Paused: the position to resume from.
  mutable double pausedPosition_ = 0;
  unsigned deviceSource_ = 0;
  bool tracked_ = false;
};

void RegisterAudioTypes(class ComponentRegistry& registry);

}  // namespace engine
