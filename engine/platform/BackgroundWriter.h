#pragma once
// The worker behind FileSystem::WriteTextInBackground (see FileSystem.h for the guarantees).
// Internal to engine/platform.

#include <string>

namespace engine {

class BackgroundWriter {
 public:
  static void Enqueue(const std::string& path, std::string text);
  static void WaitUntilIdle();
};

}  // namespace engine
