#pragma once
// A decoded sound: 16-bit PCM in memory, mono or stereo, loaded from ".ogg" or ".wav" files by
// resource path (Assets::Load<AudioClip>("Sounds/coin")).
//
// The samples stay in memory for the clip's lifetime: the output device can be closed and opened
// again (Audio::ResetOutput), and every open device needs its own copy of the data. The device
// copy (an OpenAL buffer) is made on first play and dropped when the device closes.

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip final : public Asset {
 public:
  // `samples` holds `channels` interleaved values per frame.
  AudioClip(std::vector<int16_t> samples, int channels, int frequency);
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  std::string TypeName() const override { return "AudioClip"; }

  // Seconds.
  float Length() const { return frequency_ > 0 ? static_cast<float>(Samples()) / static_cast<float>(frequency_) : 0; }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  // Sample frames per channel.
  int64_t Samples() const { return static_cast<int64_t>(data_.size()) / channels_; }
  const std::vector<int16_t>& Data() const { return data_; }

  // Reads a WAV or OGG file. More than two channels are mixed down to mono (OpenAL plays only
  // mono and stereo buffers). Null with `error` set when the file cannot be decoded.
  static std::shared_ptr<AudioClip> Decode(const std::string& file, std::string& error);
  // Registers the ".ogg" and ".wav" loaders with Assets.
  static void RegisterLoaders();

  // ---- used by AudioSource and Audio ----
  // The buffer on the open device, made on first use; 0 without a device or on failure.
  unsigned DeviceBuffer();
  void DropDeviceBuffer();

 private:
  std::vector<int16_t> data_;
  int channels_;
  int frequency_;
  unsigned buffer_ = 0;
};

}  // namespace engine
