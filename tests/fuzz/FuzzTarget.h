#pragma once
// One fuzz target per parser of outside data. Each file defines LLVMFuzzerTestOneInput; the fuzz
// build links it with libFuzzer, the ordinary build with FuzzReplay.cpp, which runs it over the
// seed corpus and the regression cases (inputs that once crashed) in every test run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The log would print every rejection of every input.
inline void QuietLog() {
  static const bool once = [] {
    engine::Log::SetMainThread();
    engine::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)once;
}

}  // namespace fuzz
