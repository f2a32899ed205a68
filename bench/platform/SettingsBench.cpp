// Costs of the persisted settings: a durable save (set + flush, as every service save does) and the
// in-memory operations that play calls freely.
//
// The database lives in a folder under the current directory, not /tmp, because /tmp may be a
// memory file system where a sync costs nothing; run from the build tree for disk figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Settings.h"

namespace engine {
namespace {

class BenchFolder {
 public:
  BenchFolder() : path_(std::filesystem::absolute("jetflight-bench-settings-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::string Database() const { return (path_ / Settings::kFileName).string(); }

 private:
  std::filesystem::path path_;
};

// A save record of the given size, shaped like the JSON the services store.
std::string SaveText(size_t size) {
  std::string text = "{\"userData\":\"";
  while (text.size() + 2 < size) text += "coins";
  text.resize(size - 2);
  return text + "\"}";
}

void BM_SettingsSetIntFlush(benchmark::State& state) {
  BenchFolder folder;
  auto settings = Settings::Open(folder.Database());
  int i = 0;
  for (auto _ : state) {
    settings->SetInt("levelIndex", ++i);
    if (!settings->Flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_SettingsSetIntFlush)->Unit(benchmark::kMicrosecond);

void BM_SettingsSetStringFlush(benchmark::State& state) {
  BenchFolder folder;
  auto settings = Settings::Open(folder.Database());
  std::string text = SaveText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    text[text.size() / 2] ^= 1;  // a changed record each time, as a real save writes
    settings->SetString("Dovra.HyperCasual.SystemService.SaveData", text);
    if (!settings->Flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_SettingsSetStringFlush)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_SettingsSetString(benchmark::State& state) {
  BenchFolder folder;
  auto settings = Settings::Open(folder.Database());
  std::string text = SaveText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) settings->SetString("Dovra.HyperCasual.SystemService.SaveData", text);
}
BENCHMARK(BM_SettingsSetString)->Arg(16)->Arg(4096);

void BM_SettingsGetInt(benchmark::State& state) {
  BenchFolder folder;
  auto settings = Settings::Open(folder.Database());
  settings->SetInt("levelIndex", 3);
  for (auto _ : state) benchmark::DoNotOptimize(settings->GetInt("levelIndex"));
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace
}  // namespace engine
