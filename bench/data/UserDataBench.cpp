// The user data is turned into text on every coin pick-up (the game saves after each change), so
// its round trip sits on the frame of a pick-up; the tables are read once at start.
#include "data/LevelTable.h"
#include "data/SkinTable.h"
#include "data/UserData.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace {

UserData PlayedRecord() {
  UserData d;
  d.version = 1;
  d.coins = 1234;
  d.totalCoins = 56789;
  d.unlockedSkinIds = std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9};
  d.alreadyGotCoinIdsTemporaryNormalLevel.emplace();
  for (int i = 0; i < 40; ++i) d.alreadyGotCoinIdsTemporaryNormalLevel->push_back(i * 3);
  d.alreadyGotCoinIdsTemporaryLongLevel = std::vector<int32_t>{5, 9, 11};
  d.lastRewardedReceivedTimeAtTicksFromUnixEpoch = 639000000000000000;
  return d;
}

void BM_UserDataToJson(benchmark::State& state) {
  UserData d = PlayedRecord();
  for (auto _ : state) benchmark::DoNotOptimize(d.ToJson());
}
BENCHMARK(BM_UserDataToJson);

void BM_UserDataFromStored(benchmark::State& state) {
  std::string text = PlayedRecord().ToJson();
  for (auto _ : state) benchmark::DoNotOptimize(UserData::FromStored(text));
}
BENCHMARK(BM_UserDataFromStored);

void BM_StartUpTables(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  engine::Assets::Reset();
  engine::Assets::SetRoot(JETFLIGHT_ASSETS);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LevelTable::LoadOrDefault("pexa4ma20"));
    benchmark::DoNotOptimize(LevelTable::LoadLongOrDefault("BNM"));
    benchmark::DoNotOptimize(SkinTable::LoadOrDefault("11"));
  }
  engine::Assets::Reset();
  engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_StartUpTables);

}  // namespace
