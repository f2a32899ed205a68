#pragma once
// A started sound manager over a resource root of generated clips, run by a component that
// calls it each frame as its owning service does.

#include "engine/audio/TestSounds.h"
#include "engine/platform/TempFolder.h"
#include "sound/SoundManager.h"
#include "support/SceneFixture.h"

#include <filesystem>

namespace Dovra::testing {

class SoundDriver : public engine::Component {
 public:
  SoundManager* manager = nullptr;
  void Update() override { manager->ManualUpdate(engine::Time::UnscaledDeltaTime()); }
};

class SoundFixture : public engine::testing::SceneFixture {
 protected:
  void SetUp() override {
    engine::AudioClip::RegisterLoaders();
    engine::Assets::Reset();
    std::filesystem::create_directories(folder / "Sounds");
    engine::Assets::SetRoot(folder.Path());
    // A fixed wall clock: estimated end times then differ only by clip length.
    engine::Time::SetWallClockSource([] { return engine::Time::WallClock::time_point{} + std::chrono::hours(1000); });
  }
  void TearDown() override {
    SceneFixture::TearDown();
    engine::Assets::Reset();
  }
  // Writes Sounds/<name>.wav lasting `seconds`.
  void AddClip(const std::string& name, float seconds) {
    ASSERT_TRUE(engine::test::WriteToneWav(folder / ("Sounds/" + name + ".wav"),
                                           {.seconds = seconds, .frequency = 440, .rate = 8000}));
  }
  SoundManager* Start(int32_t cacheSize = 32) {
    auto* go = scene.CreateObject("SoundManager");
    manager = go->AddComponent<SoundManager>();
    manager->assetRootPath = "Sounds";
    manager->clipCacheSize = cacheSize;
    manager->ManualStart();
    go->AddComponent<SoundDriver>()->manager = manager;
    return manager;
  }
  Channel& Se(int i) const { return *manager->SeChannels()[static_cast<size_t>(i)]; }
  Channel& Bgm(int i) const { return *manager->BgmChannels()[static_cast<size_t>(i)]; }

  engine::test::TempFolder folder;
  SoundManager* manager = nullptr;
};

}  // namespace Dovra::testing
