// Runs one scenario in a process of its own, for tests of what survives the end of a process.
//   platform_child settings-die DB      sets "flushed"=1 and flushes durably, "committed"=3 and
//                                       flushes without a sync, "soon"=4 and flushes to be synced
//                                       in the background, sets "unflushed"=2, then dies
//                                       without closing (as a crash would)
//   platform_child background-exit DIR  queues background writes and returns from main at once
//   platform_child settings-open DB     opens the settings; exits 10 if they are persistent, 11 if in
//                                       memory (and dies after 20 s if the open hangs)
//   platform_child settings-no-files DB the same with no file handle left to open anything with
//   platform_child atomic-write FILE    writes FILE atomically (a kill point may end it part way)
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string arg = argv[2];
  if (std::strcmp(argv[1], "settings-die") == 0) {
    auto settings = engine::Settings::Open(arg);
    settings->SetInt("flushed", 1);
    if (!settings->Flush()) return 3;
    settings->SetInt("committed", 3);
    if (!settings->Flush(engine::Settings::FlushMode::Committed)) return 3;
    settings->SetInt("soon", 4);
    if (!settings->Flush(engine::Settings::FlushMode::DurableSoon)) return 3;
    settings->SetInt("unflushed", 2);
    ::_exit(0);
  }
  if (std::strcmp(argv[1], "settings-open") == 0 || std::strcmp(argv[1], "settings-no-files") == 0) {
    ::alarm(20);
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    if (std::strcmp(argv[1], "settings-no-files") == 0) {
      int lowestFree = ::dup(0);
      ::close(lowestFree);
      rlimit limit{static_cast<rlim_t>(lowestFree), saved.rlim_max};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
    }
    auto settings = engine::Settings::Open(arg);
    const bool persistent = settings->IsPersistent();
    settings.reset();
    ::setrlimit(RLIMIT_NOFILE, &saved);  // the leak checker of sanitizer builds opens files at exit
    return persistent ? 10 : 11;
  }
  if (std::strcmp(argv[1], "atomic-write") == 0) return engine::FileSystem::WriteTextAtomic(arg, "text") ? 0 : 1;
  if (std::strcmp(argv[1], "background-exit") == 0) {
    for (int i = 0; i < 20; ++i) {
      engine::FileSystem::WriteTextInBackground(engine::FileSystem::Join(arg, "last.json"), std::to_string(i));
      engine::FileSystem::WriteTextInBackground(engine::FileSystem::Join(arg, "file" + std::to_string(i)), "x");
    }
    return 0;
  }
  return 2;
}
