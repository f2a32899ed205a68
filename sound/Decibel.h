#pragma once
// Levels in decibels, 0 dB being full level.

#include <cmath>
#include <limits>

namespace Dovra {

// 20 log10(value) for positive values; the lowest float (no sound at all) otherwise.
inline float ToDecibel(float value) {
  return value > 0 ? 20.0f * std::log10(value) : std::numeric_limits<float>::lowest();
}

inline float FromDecibel(float decibel) { return std::pow(10.0f, decibel / 20.0f); }

}  // namespace Dovra
