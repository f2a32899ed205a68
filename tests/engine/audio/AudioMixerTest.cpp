// Sources on a real OpenAL mixer with no output (ALSOFT_DRIVERS=null): state comes from the
// device, playback runs in real time, and an output reset carries playback over.

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "support/SceneFixture.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

class AudioMixerTest : public testing::SceneFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Audio::Open()); }
  void TearDown() override {
    SceneFixture::TearDown();
    Audio::Close();
  }
  static std::shared_ptr<AudioClip> Clip(float seconds) {
    return std::make_shared<AudioClip>(std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 3000), 1, 8000);
  }
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    s->SetLoop(loop);
    return s;
  }
  // Waits in real time until the condition holds or the time is up.
  template <class F>
  static bool WaitFor(F condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }
};

TEST_F(AudioMixerTest, AClipPlaysOnTheDeviceUntilItsEnd) {
  EXPECT_FALSE(Audio::DeviceName().empty());
  auto* s = MakeSource(Clip(0.15f));
  auto start = std::chrono::steady_clock::now();
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  ASSERT_TRUE(WaitFor([&] { return s->time() > 0; }, 1000ms));
  ASSERT_TRUE(WaitFor([&] { return !s->IsPlaying(); }, 2000ms));
  // The mixer plays in real time, whatever the frame clock does.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 140ms);
  EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioMixerTest, PauseHoldsThePositionOnTheDevice) {
  auto* s = MakeSource(Clip(1), true);
  s->Play();
  ASSERT_TRUE(WaitFor([&] { return s->time() > 0.05f; }, 1000ms));
  s->Pause();
  float held = s->time();
  std::this_thread::sleep_for(60ms);
  EXPECT_FLOAT_EQ(s->time(), held);
  EXPECT_FALSE(s->IsPlaying());
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  ASSERT_TRUE(WaitFor([&] { return s->time() > held + 0.03f; }, 1000ms));
}

TEST_F(AudioMixerTest, OutputResetCarriesPlaybackOver) {
  auto clip = Clip(2);
  auto* looping = MakeSource(clip, true);
  auto* paused = MakeSource(clip);
  looping->Play();
  paused->Play();
  ASSERT_TRUE(WaitFor([&] { return looping->time() > 0.05f; }, 1000ms));
  paused->Pause();
  float pausedAt = paused->time();
  float before = looping->time();

  ASSERT_TRUE(Audio::ResetOutput());
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_GE(looping->time(), before - 0.03f);  // the device may round to its update period
  EXPECT_TRUE(paused->IsPaused());
  EXPECT_NEAR(paused->time(), pausedAt, 1e-3);
  paused->UnPause();
  EXPECT_TRUE(paused->IsPlaying());
  ASSERT_TRUE(WaitFor([&] { return looping->time() > before + 0.05f; }, 1000ms));
}

TEST_F(AudioMixerTest, ClosingTheOutputLeavesSourcesOnTheFrameClock) {
  auto* s = MakeSource(Clip(1));
  s->Play();
  Audio::Close();
  EXPECT_TRUE(s->IsPlaying());
  RunFrames(5);
  EXPECT_GT(s->time(), 0.09f);
  // Once closed by the host, a reset does not bring the device back.
  EXPECT_FALSE(Audio::ResetOutput());
  EXPECT_FALSE(Audio::IsOpen());
}

// The device has a limited number of voices; sources beyond it still keep their state.
TEST_F(AudioMixerTest, SourcesBeyondTheDeviceLimitKeepTheirState) {
  auto clip = Clip(1);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 300; ++i) {
    sources.push_back(MakeSource(clip));
    sources.back()->Play();
  }
  for (auto* s : sources) EXPECT_TRUE(s->IsPlaying());
  scene.Clear();  // every device source goes back before the clip's buffer
}

TEST_F(AudioMixerTest, AClipOutlivingTheDeviceIsReleasedSafely) {
  auto clip = Clip(0.5f);
  {
    auto* s = MakeSource(clip);
    s->Play();
    scene.Clear();
  }
  Audio::Close();
  clip.reset();
  ASSERT_TRUE(Audio::Open());
}

}  // namespace
}  // namespace engine
