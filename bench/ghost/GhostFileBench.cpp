// A level's ghost record in its file: writing (encoding) and reading (parsing and checking) a
// record of Level1's length (143 frames, a 14.3 s clear) in the object form earlier builds wrote
// and in the compact form written now. Counters: the text's size in bytes.
#include "ghost/GhostData.h"
#include "ghost/GhostFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

GhostDataJetpack LevelRecord() {
  GhostDataJetpack g;
  g.Skin = GhostData::SkinType::Jetpack;
  g.ClearTime = 14.3f;
  for (int i = 0; i < 143; ++i) {
    GhostDataJetpack::HistoryFrame f;
    const float t = 0.1f * static_cast<float>(i + 1);
    f.Time = t;
    f.BurnerSizeL = 0.5f + 0.5f * std::sin(t);
    f.BurnerSizeR = 0.5f + 0.5f * std::cos(t);
    // Counts the pose calls within one frame and enters the formulas as k, so the fifteen parts
    // get different values: Head has k = 0 and RightThigh k = 14. At t = 0.1 the Head's z is 0.981
    // and LeftForearm's, with k = 1, is 1.052.
    int part = 0;
    auto pose = [&](GhostData::PartsData& p) {
      const float k = static_cast<float>(part++);
      p.Position = {0.37f * std::sin(t + k), 2.1f + 0.13f * k + std::cos(t * 1.3f), 9.81f * t + 0.071f * k};
      p.Rotation = engine::Euler(17.3f * std::sin(t + k), 31.7f * t + k, 5.9f * std::cos(t));
    };
    pose(f.Head), pose(f.LeftForearm), pose(f.RightForearm), pose(f.LeftUpperArm), pose(f.RightUpperArm);
    pose(f.LeftHand), pose(f.RightHand), pose(f.Pelvis), pose(f.Chest), pose(f.LeftFoot), pose(f.RightFoot);
    pose(f.LeftLeg), pose(f.RightLeg), pose(f.LeftThigh), pose(f.RightThigh);
    g.AddFrame(f);
  }
  return g;
}

// The object form is chosen by stamping its version on a copy, as the caller's record is const,
// and writing that with ToJsonText.
std::string Text(const GhostDataJetpack& g, bool compact) {
  if (compact) return g.ToFileText();
  GhostDataJetpack old = g;
  old.Version = GhostFile::kObjectVersion;
  return old.ToJsonText();
}

void BM_GhostWrite(benchmark::State& state) {
  const GhostDataJetpack g = LevelRecord();
  const bool compact = state.range(0) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = Text(g, compact);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(compact ? "compact (version 2)" : "object form (version 1)");
}
BENCHMARK(BM_GhostWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GhostRead(benchmark::State& state) {
  const bool compact = state.range(0) != 0;
  // Encoded once before the loop, so encoding is not part of the read time.
  const std::string text = Text(LevelRecord(), compact);
  std::string error;
  for (auto _ : state) {
    auto ghost = GhostFile::Decode(text, error);
    // A record that fails to decode ends the run with Decode's message instead of giving a time
    // for the failure.
    if (!ghost) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(ghost);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetLabel(compact ? "compact (version 2)" : "object form (version 1)");
}
BENCHMARK(BM_GhostRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
