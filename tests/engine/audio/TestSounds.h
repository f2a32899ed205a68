#pragma once
// Sound files and measurements for the audio tests: tones written as 16-bit PCM WAV files, and the
// level and pitch of recorded samples.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

struct Tone {
  float seconds = 0.25f;
  float frequency = 440;  // 0 writes silence
  float amplitude = 0.5f;
  int rate = 22050;
  int channels = 1;
};

// Writes the tone as a WAV file; returns false if the file cannot be written.
bool WriteToneWav(const std::string& path, const Tone& tone);

// Mono view of interleaved samples, as floats in [-1, 1].
std::vector<float> ToMono(const std::vector<int16_t>& interleaved, int channels);
// Root mean square over [from, to) seconds.
float Rms(const std::vector<float>& mono, int rate, float from, float to);
// Frequency estimated from the zero crossings over [from, to) seconds.
float ZeroCrossingFrequency(const std::vector<float>& mono, int rate, float from, float to);
// First time (seconds) at which a 10 ms window has an RMS above `threshold`, or -1.
float FirstSound(const std::vector<float>& mono, int rate, float threshold);
// Last time at which a 10 ms window has an RMS above `threshold`, or -1.
float LastSound(const std::vector<float>& mono, int rate, float threshold);

}  // namespace engine::test
