// The sound manager's per-frame cost with every channel fading (the worst case: each channel's
// level changes, so each source volume is written every frame). Without a device, and on OpenAL
// Soft's null mixer (every source query and volume write then goes through the library).

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "sound/SoundManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_SoundManagerUpdateAllChannelsFading(benchmark::State& state) {
  bool device = state.range(1) != 0;
  if (device) {
    // Read by OpenAL Soft when it first opens a device; a driver chosen from outside wins.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!engine::Audio::Open()) {
      state.SkipWithError("the null mixer did not open");
      return;
    }
  }
  engine::AudioClip::RegisterLoaders();
  engine::Assets::Reset();
  engine::Assets::SetRoot(JETFLIGHT_ASSETS);
  engine::Scene scene;
  auto* manager = scene.CreateObject("SoundManager")->AddComponent<Dovra::SoundManager>();
  manager->assetRootPath = "Sounds";
  manager->seChannelCount = static_cast<int32_t>(state.range(0));
  manager->ManualStart();
  const std::string effects[] = {"jet_loop", "jet_start", "coin", "Goal"};
  manager->Preload(std::vector<std::string>(std::begin(effects), std::end(effects)));
  engine::Assets::Update();
  manager->ManualUpdate(0);

  // A minute-long fade loses about 0.02 dB a frame at 60 frames a second; every 2000 frames the
  // fades are set going again (effects back to full level, the music cross-faded anew: one piece
  // restarted at full level fading out, the other fading in).
  constexpr float kFade = 60, kFrame = 1.0f / 60;
  auto arm = [&] {
    for (int i = 0; i < manager->seChannelCount; ++i) {
      if (!manager->SeChannels()[static_cast<size_t>(i)]->Busy()) {
        manager->PlaySe(effects[i % 4], 0, true);
        manager->StopSe(i, kFade);
      }
      manager->SetSeVolume(i, 0);
    }
    manager->PlayBgm(effects[0]);
    manager->PlayBgm(effects[1], 0, true, kFade, kFade, kFade);
  };
  arm();
  int frame = 0;
  for (auto _ : state) {
    manager->ManualUpdate(kFrame);
    if (++frame == 2000) {
      frame = 0;
      arm();
    }
  }
  for (auto& c : manager->SeChannels())
    if (!c->Playing() || c->FadeSpeed() >= 0) state.SkipWithError("an effect channel stopped fading");
  for (auto& c : manager->BgmChannels())
    if (!c->Playing() || c->FadeSpeed() == 0) state.SkipWithError("a music channel stopped fading");
  scene.Clear();
  engine::Assets::Reset();
  engine::Audio::Close();
}
// Effect channels (the game's 4, and 16) x without a device / on the null mixer.
BENCHMARK(BM_SoundManagerUpdateAllChannelsFading)->ArgNames({"effects", "mixer"})->ArgsProduct({{4, 16}, {0, 1}});

}  // namespace
