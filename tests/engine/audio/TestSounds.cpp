/*
 * Writes test tones as WAV files and measures recorded samples. WriteToneWav builds the header and
 * samples through little-endian helpers. On the reading side ToMono feeds the measurements, which
 * turn seconds into sample ranges through Index, and the two sound finders scan with Rms.
 */
#include "engine/audio/TestSounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace engine::test {
namespace {

// Low byte first, as WAV requires, whatever the byte order of the host.
void Put16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// Clamps negative times to 0 and late ones to the size, so callers may ask for ranges beyond the
// recording.
size_t Index(int rate, float t, size_t size) {
  return std::min(size, static_cast<size_t>(std::max(0.0f, t) * static_cast<float>(rate)));
}

}  // namespace

bool WriteToneWav(const std::string& path, const Tone& tone) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto frames = static_cast<uint32_t>(tone.seconds * static_cast<float>(tone.rate));
  auto channels = static_cast<uint16_t>(tone.channels);
  uint32_t dataBytes = frames * channels * 2;
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, static_cast<uint32_t>(tone.rate));
  Put32(out, static_cast<uint32_t>(tone.rate) * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / tone.rate;
    double v = tone.frequency > 0 ? tone.amplitude * std::sin(2 * std::numbers::pi * tone.frequency * t) : 0;
    // Amplitudes up to 1 fit int16_t; 0.5 peaks near 16384.
    auto s = static_cast<int16_t>(std::lround(v * 32767));
    for (int c = 0; c < channels; ++c) Put16(out, static_cast<uint16_t>(s));
  }
  return static_cast<bool>(out);
}

std::vector<float> ToMono(const std::vector<int16_t>& interleaved, int channels) {
  // The division drops an incomplete last frame; channels must not be 0.
  std::vector<float> mono(interleaved.size() / static_cast<size_t>(channels));
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    // Dividing by 32768 maps the lowest sample to exactly -1.
    mono[i] = sum / static_cast<float>(channels) / 32768.0f;
  }
  return mono;
}

float Rms(const std::vector<float>& mono, int rate, float from, float to) {
  size_t a = Index(rate, from, mono.size()), b = Index(rate, to, mono.size());
  // An empty range counts as silence and avoids dividing by zero.
  if (b <= a) return 0;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(mono[i]) * mono[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

float ZeroCrossingFrequency(const std::vector<float>& mono, int rate, float from, float to) {
  size_t a = Index(rate, from, mono.size()), b = Index(rate, to, mono.size());
  if (b <= a + 1) return 0;
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i)
    if ((mono[i - 1] < 0) != (mono[i] < 0)) ++crossings;
  // A sine crosses zero twice per cycle: 132 crossings in 0.15 s give 440 Hz.
  return static_cast<float>(crossings) / 2.0f / (static_cast<float>(b - a) / static_cast<float>(rate));
}

float FirstSound(const std::vector<float>& mono, int rate, float threshold) {
  float window = 0.01f, end = static_cast<float>(mono.size()) / static_cast<float>(rate);
  // Windows do not overlap, and a tail shorter than 10 ms is ignored.
  for (float t = 0; t + window <= end; t += window)
    if (Rms(mono, rate, t, t + window) > threshold) return t;
  return -1;
}

float LastSound(const std::vector<float>& mono, int rate, float threshold) {
  float window = 0.01f, end = static_cast<float>(mono.size()) / static_cast<float>(rate);
  float last = -1;
  // Scans to the end, because quiet gaps may come before the last sound; the result is the end of
  // that window.
  for (float t = 0; t + window <= end; t += window)
    if (Rms(mono, rate, t, t + window) > threshold) last = t + window;
  return last;
}

}  // namespace engine::test
