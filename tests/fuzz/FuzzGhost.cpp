// Ghost files: the bytes as the ghost file of a level in the data folder, loaded through the
// public load function (whatever format it reads).
#include "FuzzTarget.h"

#include "engine/platform/Application.h"
#include "ghost/GhostData.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    fuzz::QuietLog();
    std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir /= "jetflight-fuzz-ghost-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    return (dir / "Fuzz.json").string();
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (auto ghost = GhostData::Load("Fuzz")) (void)ghost->ToJsonText();
  return 0;
}
