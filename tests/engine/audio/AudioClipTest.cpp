/*
 * Checks how sound files become AudioClip objects through the asset system. The fixture points
 * Assets at a fresh temporary folder, each test writes or picks its files there or in the shipped
 * assets, and then loads them by resource path. Good files are checked for format and length, bad
 * ones for a null clip and a logged error.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/TestSounds.h"
#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioClip::RegisterLoaders();
    Assets::Reset();
    // WriteToneWav and WriteBytes open plain file streams, which do not create missing folders.
    std::filesystem::create_directories(folder / "Sounds");
    Assets::SetRoot(folder.Path());
  }
  void TearDown() override { Assets::Reset(); }
  test::TempFolder folder;
};

TEST_F(AudioClipTest, LoadsWavByResourcePathWithItsFormat) {
  ASSERT_TRUE(test::WriteToneWav(folder / "Sounds/beep.wav", {.seconds = 0.5f, .rate = 22050, .channels = 2}));
  auto clip = Assets::Load<AudioClip>("Sounds/beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Channels(), 2);
  // Samples counts frames, not interleaved values: 0.5 s at 22050 Hz is 11025, whatever the
  // channel count.
  EXPECT_EQ(clip->Samples(), 11025);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(clip->TypeName(), "AudioClip");
  EXPECT_EQ(clip->ResourcePath(), "Sounds/beep");
}

TEST_F(AudioClipTest, LoadsTheShippedOggEffectsAsynchronously) {
  Assets::SetRoot(JETFLIGHT_ASSETS);
  for (const char* name : {"Sounds/coin", "Sounds/Goal", "Sounds/jet_loop", "Sounds/jet_start"}) {
    SCOPED_TRACE(name);
    auto request = Assets::LoadAsync<AudioClip>(name);
    // A request stays pending until Assets::Update runs, and one Update must finish it.
    EXPECT_FALSE(request->IsDone());
    Assets::Update();
    ASSERT_TRUE(request->IsDone());
    auto clip = std::dynamic_pointer_cast<AudioClip>(request->GetAsset());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_GT(clip->Length(), 0.05f);
    EXPECT_LT(clip->Length(), 5.0f);
    // Real content: not a file of zeros.
    auto mono = test::ToMono(clip->Data(), clip->Channels());
    EXPECT_GT(test::Rms(mono, clip->Frequency(), 0, clip->Length()), 0.01f);
  }
}

TEST_F(AudioClipTest, MoreThanTwoChannelsAreMixedDownToMono) {
  ASSERT_TRUE(test::WriteToneWav(folder / "Sounds/surround.wav", {.seconds = 0.1f, .channels = 6}));
  auto clip = Assets::Load<AudioClip>("Sounds/surround");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-3);
}

// A broken file is reported with its name and what is wrong, and gives no clip.
TEST_F(AudioClipTest, UndecodableFilesAreLoggedAndGiveNoClip) {
  struct Case {
    const char* file;
    std::string bytes;
  };
  // The truncated case passes its length because a C string would stop at the first zero byte,
  // after five characters. Its 16 bytes end right after the "fmt " tag.
  const Case cases[] = {
      {"Sounds/garbage.wav", "this is not a sound file at all, only text"},
      {"Sounds/empty.ogg", ""},
      {"Sounds/truncated.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::WriteBytes(folder / c.file, c.bytes);
    LogCapture log;
    Log::SetStderrEnabled(false);
    // Resource paths carry no extension, so "Sounds/garbage.wav" is loaded as "Sounds/garbage".
    std::string path = std::string(c.file).substr(0, std::string(c.file).rfind('.'));
    EXPECT_FALSE(Assets::Load<AudioClip>(path));
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(log.Contains(LogType::Error, folder / c.file));
  }
}

TEST_F(AudioClipTest, WavWithoutFramesIsRefused) {
  // Zero seconds gives a well-formed header with an empty data chunk, so the refusal comes from
  // the frame count and not from a decoding error.
  ASSERT_TRUE(test::WriteToneWav(folder / "Sounds/nothing.wav", {.seconds = 0}));
  LogCapture log;
  Log::SetStderrEnabled(false);
  EXPECT_FALSE(Assets::Load<AudioClip>("Sounds/nothing"));
  Log::SetStderrEnabled(true);
  EXPECT_TRUE(log.Contains(LogType::Error, "no audio frames"));
}

}  // namespace
}  // namespace engine
