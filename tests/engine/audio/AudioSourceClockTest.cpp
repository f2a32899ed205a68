// Sources without an output device: state follows the frame clock, so the game behaves the same
// silent. These tests run with a driver list that cannot open (ALSOFT_DRIVERS names none).

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

// Clips here have a rate of 1000 Hz, so one sample is one millisecond. Time moves only through
// RunFrames, and the expected values rest on frames of 0.02 s: a 0.1 s clip lasts five frames at
// pitch 1.
class AudioSourceClockTest : public testing::SceneFixture {
 protected:
  AudioSource* MakeSource(float seconds, bool loop = false) {
    auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    std::vector<int16_t> data(static_cast<size_t>(seconds * 1000), 1000);
    s->SetClip(std::make_shared<AudioClip>(std::move(data), 1, 1000));
    s->SetLoop(loop);
    return s;
  }
};

TEST_F(AudioSourceClockTest, NoDeviceOpensAndThatIsSaidOnce) {
  LogCapture log;
  Log::SetStderrEnabled(false);
  EXPECT_FALSE(Audio::Open());
  EXPECT_FALSE(Audio::ResetOutput());
  EXPECT_FALSE(Audio::ResetOutput());
  Log::SetStderrEnabled(true);
  EXPECT_FALSE(Audio::IsOpen());
  // Three failed attempts, one Open and two ResetOutput, must leave a single warning.
  EXPECT_EQ(log.Count(LogType::Warning), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "without sound"));
  Audio::Close();
}

TEST_F(AudioSourceClockTest, AClipPlaysForItsLengthOnTheFrameClock) {
  auto* s = MakeSource(0.1f);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  RunFrames(2);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->time(), 0.04f, 1e-4);
  RunFrames(3);  // 0.1 s: the end
  EXPECT_FALSE(s->IsPlaying());
  // Reaching the end rewinds, so the time reads 0 and not the clip length.
  EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceClockTest, PitchScalesPlaybackSpeed) {
  auto* s = MakeSource(0.1f);
  s->SetPitch(2);
  s->Play();
  RunFrames(2);
  // Two frames at double speed: 2 * 0.02 * 2 = 0.08. The third frame would reach 0.12, past the
  // 0.1 s end.
  EXPECT_NEAR(s->time(), 0.08f, 1e-4);
  RunFrames(1);
  EXPECT_FALSE(s->IsPlaying());
  // A pitch change mid-play keeps the position.
  s->SetPitch(1);
  s->Play();
  RunFrames(2);
  // Only time after the change runs at the new pitch: 0.04 is kept, then two frames add 2 * 0.02 *
  // 0.5 = 0.02. Applying the new pitch to all the elapsed time would give 0.04 at the end instead
  // of 0.06.
  s->SetPitch(0.5f);
  EXPECT_NEAR(s->time(), 0.04f, 1e-4);
  RunFrames(2);
  EXPECT_NEAR(s->time(), 0.06f, 1e-4);
}

TEST_F(AudioSourceClockTest, LoopsWrapAndNeverEnd) {
  auto* s = MakeSource(0.1f, true);
  s->Play();
  // Seven frames are 0.14 s, which wraps to 0.04 in a 0.1 s clip. The remaining 0.06 s is the
  // three frames run after the loop is switched off.
  RunFrames(7);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->time(), 0.04f, 1e-4);
  // Ending the loop keeps the place inside the clip and lets it run out.
  s->SetLoop(false);
  EXPECT_TRUE(s->IsPlaying());
  RunFrames(3);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceClockTest, PauseFreezesAndUnPauseResumes) {
  auto* s = MakeSource(0.1f);
  s->Play();
  RunFrames(2);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  // Ten frames are 0.2 s, twice the clip length, so a clock that kept running would have ended the
  // clip.
  RunFrames(10);
  EXPECT_NEAR(s->time(), 0.04f, 1e-4);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  RunFrames(2);
  EXPECT_NEAR(s->time(), 0.08f, 1e-4);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  s->UnPause();  // nothing to resume after a stop
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceClockTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  auto* go = scene.CreateObject("Speaker");
  // The object is inactive before the component is added, so the clip can be set before play on
  // awake takes effect.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(std::make_shared<AudioClip>(std::vector<int16_t>(1000, 0), 1, 1000));
  EXPECT_FALSE(s->IsPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceClockTest, WithoutAClipNothingPlays) {
  auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  auto* t = MakeSource(1);
  t->Play();
  t->SetClip(nullptr);  // changing the clip stops
  EXPECT_FALSE(t->IsPlaying());
}

TEST_F(AudioSourceClockTest, VolumeAndPitchOutsideTheirRangesAreKeptButPlaySafely) {
  auto* s = MakeSource(0.1f);
  s->SetVolume(3);
  s->SetPitch(-1);
  EXPECT_FLOAT_EQ(s->volume(), 3);
  s->Play();
  RunFrames(1);
  // The volume getter returns the value as set, while playback raises the negative pitch to
  // kMinPitch, so one frame still moves forwards by 0.02 * kMinPitch.
  EXPECT_NEAR(s->time(), 0.02f * AudioSource::kMinPitch, 1e-6);
}

}  // namespace
}  // namespace engine

#include "engine/assets/Template.h"
#include "engine/audio/TestSounds.h"
#include "engine/platform/TempFolder.h"
#include "engine/scene/ComponentRegistry.h"

#include <filesystem>

namespace engine {
namespace {

// A speaker placed by a template: its clip is read by resource path and it plays on awake.
TEST_F(AudioSourceClockTest, ATemplateSourcePlaysItsClipOnAwake) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder / "Sounds");
  ASSERT_TRUE(test::WriteToneWav(folder / "Sounds/hum.wav", {.seconds = 0.5f}));
  test::WriteBytes(folder / "Speaker.prefab.json", R"({
    "name": "Speaker",
    "components": [
      { "type": "AudioSource", "fields": { "clip": "Sounds/hum", "volume": 0.5, "pitch": 2, "loop": true } }
    ]
  })");
  // The component types, loaders and asset root must all be in place before the template is
  // loaded, since it names its component by type and its clip by resource path.
  RegisterAudioTypes(ComponentRegistry::Instance());
  AudioClip::RegisterLoaders();
  Template::RegisterLoader();
  Assets::Reset();
  Assets::SetRoot(folder.Path());
  auto t = Assets::Load<Template>("Speaker");
  ASSERT_TRUE(t);
  auto* s = t->Instantiate(scene)->GetComponent<AudioSource>();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->clip());
  EXPECT_FLOAT_EQ(s->clip()->Length(), 0.5f);
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->IsPlaying());
  RunFrames(1);
  // One frame at the template's pitch of 2 is 0.04 s.
  EXPECT_NEAR(s->time(), 0.04f, 1e-4);
  // The scene goes first, then the cached assets, while the temporary folder still exists.
  scene.Clear();
  Assets::Reset();
}

}  // namespace
}  // namespace engine
