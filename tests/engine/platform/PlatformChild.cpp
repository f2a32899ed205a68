// Runs one scenario in a process of its own, for tests of what survives the end of a process.
//   platform_child background-exit DIR  queues background writes and returns from main at once
#include <cstring>
#include <string>

#include "engine/platform/FileSystem.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string arg = argv[2];
  if (std::strcmp(argv[1], "background-exit") == 0) {
    for (int i = 0; i < 20; ++i) {
      engine::FileSystem::WriteTextInBackground(engine::FileSystem::Join(arg, "last.json"), std::to_string(i));
      engine::FileSystem::WriteTextInBackground(engine::FileSystem::Join(arg, "file" + std::to_string(i)), "x");
    }
    return 0;
  }
  return 2;
}
