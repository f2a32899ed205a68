/*
 * Decodes sound files into 16-bit samples held in memory and copies them to the audio device on
 * demand. The registered loaders go through Decode, which needs no open device. DeviceBuffer makes
 * the device copy on first use and registers the clip with Audio; DropDeviceBuffer undoes both
 * when the device closes or the clip is destroyed, and a later DeviceBuffer call copies the
 * samples again.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Longer files are refused rather than decoded into hundreds of megabytes.
constexpr sf_count_t kMaxFrames = sf_count_t{48000} * 60 * 20;

std::shared_ptr<Asset> LoadClip(const std::string& file, const std::string&, std::string& error) {
  return AudioClip::Decode(file, error);
}

}  // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int frequency)
    : data_(std::move(samples)), channels_(channels < 1 ? 1 : channels), frequency_(frequency) {}

AudioClip::~AudioClip() { DropDeviceBuffer(); }

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& file, std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) {
    error = sf_strerror(nullptr);
    return nullptr;
  }
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{f};
  if (info.channels < 1 || info.samplerate < 1) {
    error = "no channels or no sample rate";
    return nullptr;
  }
  // The limit is 57,600,000 frames: 20 minutes at 48 kHz, nearly 22 at 44.1 kHz. The loop below
  // also limits the frames really read, since the stated length may differ.
  if (info.frames > kMaxFrames) {
    error = "too long (" + std::to_string(info.frames / info.samplerate) + " s)";
    return nullptr;
  }
  // Read as normalised floats and convert here: libsndfile's own float-to-integer reading
  // either truncates (silence) or rescales by the file's peak (every clip at full level).
  std::vector<int16_t> interleaved;
  if (info.frames > 0) interleaved.reserve(static_cast<size_t>(info.frames * info.channels));
  std::vector<float> block(static_cast<size_t>(4096 * info.channels));
  sf_count_t total = 0;
  for (;;) {
    sf_count_t n = sf_readf_float(f, block.data(), 4096);
    if (n <= 0) break;
    total += n;
    if (total > kMaxFrames) {
      error = "too long";
      return nullptr;
    }
    for (sf_count_t i = 0; i < n * info.channels; ++i) {
      float v = block[static_cast<size_t>(i)];
      // Clamping keeps the cast below in range. Full scale is 32767 both ways: 1.0 gives 32767 and
      // -1.0 gives -32767.
      v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
      interleaved.push_back(static_cast<int16_t>(std::lrint(v * 32767.0f)));
    }
  }
  if (sf_error(f) != SF_ERR_NO_ERROR) {
    error = sf_strerror(f);
    return nullptr;
  }
  if (total == 0) {
    error = "no audio frames";
    return nullptr;
  }
  int channels = info.channels;
  if (channels > 2) {
    std::vector<int16_t> mono(static_cast<size_t>(total));
    for (sf_count_t i = 0; i < total; ++i) {
      // An int because the total outgrows 16 bits: six channels at 30000 make 180000, and dividing
      // by 6 brings it back to 30000.
      int sum = 0;
      for (int c = 0; c < channels; ++c) sum += interleaved[static_cast<size_t>(i * channels + c)];
      mono[static_cast<size_t>(i)] = static_cast<int16_t>(sum / channels);
    }
    Log::Warning("Audio: {} has {} channels; playing it mixed down to mono", file, channels);
    interleaved = std::move(mono);
    channels = 1;
  }
  return std::make_shared<AudioClip>(std::move(interleaved), channels, info.samplerate);
}

void AudioClip::RegisterLoaders() {
  Assets::RegisterLoader(".ogg", LoadClip);
  Assets::RegisterLoader(".wav", LoadClip);
}

unsigned AudioClip::DeviceBuffer() {
  if (buffer_ || !Audio::IsOpen()) return buffer_;
  // Clears an error left by earlier calls, so the test after alGenBuffers sees only its own.
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  auto bytes = data_.size() * sizeof(int16_t);
  if (bytes > static_cast<size_t>(std::numeric_limits<ALsizei>::max())) bytes = 0;
  alBufferData(b, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data_.data(), static_cast<ALsizei>(bytes),
               frequency_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    Log::Error("Audio: the device refused the samples of \"{}\"", ResourcePath());
    return 0;
  }
  // Set only after success, so a refused upload leaves 0 and the next call tries again. Tracking
  // lets Audio drop the buffer before it closes the device.
  buffer_ = b;
  Audio::Track(this);
  return buffer_;
}

// Does nothing without a buffer, so the destructor can call it after the device has closed and the
// buffer is already gone.
void AudioClip::DropDeviceBuffer() {
  if (!buffer_) return;
  if (Audio::IsOpen()) alDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  Audio::Untrack(this);
}

}  // namespace engine
