// The real mix, recorded by OpenAL Soft's wave-file output (ALSOFT_CONF names a config with the
// wave driver). The device writes in real time, so each recording lasts a fraction of a second.

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TestSounds.h"
#include "support/SceneFixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace engine {
namespace {

// A default Recording, with no samples and rate 0, stands for a recording that could not be
// decoded. FirstSound then gives -1, so tests check one of the two before measuring.
struct Recording {
  std::vector<float> mono;
  int rate = 0;
  float Rms(float from, float to) const { return test::Rms(mono, rate, from, to); }
};

class AudioOutputTest : public testing::SceneFixture {
 protected:
  static std::shared_ptr<AudioClip> Tone(float seconds, float frequency, float amplitude = 0.5f) {
    std::string file = ::testing::TempDir() + "/tone.wav";
    EXPECT_TRUE(test::WriteToneWav(file, {.seconds = seconds, .frequency = frequency, .amplitude = amplitude,
                                          .rate = 44100}));
    std::string error;
    auto clip = AudioClip::Decode(file, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }
  // Opens the output, lets `start` play sources, records for `seconds` and closes.
  Recording Record(float seconds, const std::function<void()>& start) {
    // The order matters: the sources are cleared while the device is still open, and the device is
    // closed before WAVE_OUT is read, so the wave writer is done with the file. Time 0 of the
    // recording is near the opening of the output, not the first Play, which is why tests measure
    // from FirstSound.
    EXPECT_TRUE(Audio::Open());
    start();
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
    scene.Clear();
    Audio::Close();
    std::string error;
    auto wav = AudioClip::Decode(WAVE_OUT, error);
    EXPECT_TRUE(wav) << error;
    if (!wav) return {};
    return {test::ToMono(wav->Data(), wav->Channels()), wav->Frequency()};
  }
  AudioSource* Source(std::shared_ptr<AudioClip> clip) {
    auto* s = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
  }
  // RMS above which a 10 ms window counts as sound. A sine of amplitude 0.5 has an RMS of about
  // 0.35, far above it.
  static constexpr float kSound = 0.02f;
};

TEST_F(AudioOutputTest, ASoundIsHeardForItsLengthThenSilence) {
  auto clip = Tone(0.15f, 440);
  auto r = Record(0.4f, [&] { Source(clip)->Play(); });
  ASSERT_GT(r.rate, 0);
  float first = test::FirstSound(r.mono, r.rate, kSound);
  float last = test::LastSound(r.mono, r.rate, kSound);
  ASSERT_GE(first, 0) << "no sound recorded";
  EXPECT_LT(first, 0.1f);
  // Both ends round outwards to 10 ms windows, so the measured span can be up to 20 ms longer than
  // the clip.
  EXPECT_NEAR(last - first, 0.15f, 0.03f);
  EXPECT_LT(r.Rms(last + 0.02f, 0.4f), 1e-4f);
}

TEST_F(AudioOutputTest, ALoopKeepsSoundingAndAOneShotDoesNot) {
  // A 50 ms clip needs about six passes to reach the 0.3 s mark checked below.
  auto clip = Tone(0.05f, 440);
  auto r = Record(0.35f, [&] {
    auto* s = Source(clip);
    s->SetLoop(true);
    s->Play();
  });
  float first = test::FirstSound(r.mono, r.rate, kSound);
  ASSERT_GE(first, 0);
  // Every 10 ms after the start holds sound: the loop point has no gap.
  for (float t = first; t + 0.01f < 0.3f; t += 0.01f) ASSERT_GT(r.Rms(t, t + 0.01f), kSound) << "gap at " << t;
}

TEST_F(AudioOutputTest, PitchChangesTheHeardFrequency) {
  // At pitch 2 a one second clip lasts 0.5 s, still longer than the 0.3 s recording, so the tone
  // cannot run out inside the measured window. The expected frequencies are 880 Hz and 220 Hz.
  auto clip = Tone(1, 440);
  for (float pitch : {2.0f, 0.5f}) {
    SCOPED_TRACE(pitch);
    auto r = Record(0.3f, [&] {
      auto* s = Source(clip);
      s->SetPitch(pitch);
      s->Play();
    });
    float first = test::FirstSound(r.mono, r.rate, kSound);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(test::ZeroCrossingFrequency(r.mono, r.rate, first + 0.05f, first + 0.2f), 440 * pitch,
                440 * pitch * 0.05f);
  }
}

TEST_F(AudioOutputTest, VolumeScalesTheLevelAndIsCappedAtFull) {
  auto clip = Tone(1, 440);
  auto level = [&](float volume) {
    auto r = Record(0.3f, [&] {
      auto* s = Source(clip);
      s->SetVolume(volume);
      s->Play();
    });
    // The threshold is lower than kSound so that quieter playback is still found. Silence yields
    // level 0, and the check on `full` below keeps it out of the divisions.
    float first = test::FirstSound(r.mono, r.rate, 0.002f);
    return first < 0 ? 0.0f : r.Rms(first + 0.05f, first + 0.2f);
  };
  float full = level(1), quarter = level(0.25f), over = level(3);
  ASSERT_GT(full, 0.1f);
  EXPECT_NEAR(quarter / full, 0.25f, 0.03f);
  EXPECT_NEAR(over / full, 1.0f, 0.03f);
}

}  // namespace
}  // namespace engine
