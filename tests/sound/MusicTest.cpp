/*
 * Checks how the sound manager hands music from one of its two channels to the other: cutting,
 * cross-fading, reserving the next piece and stopping. Three one-second clips are loaded before
 * each test, so a request without a delay plays at once. Time then moves only by RunFrames, 0.02 s
 * a frame, and the tests turn frame counts into seconds to check fades and ends. Fades are linear
 * in decibels, with -80 dB as the silent end.
 */
#include "SoundFixture.h"

namespace Dovra {
namespace {

class MusicTest : public testing::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    AddClip("A", 1.0f);
    AddClip("B", 1.0f);
    AddClip("C", 1.0f);
    Start();
    manager->Preload(std::vector<std::string>{"A", "B", "C"});
    RunFrames(1);
  }
  // Frames until the condition holds, at most `limit`; the number run, or -1.
  template <class F>
  int FramesUntil(F condition, int limit = 200) {
    // The condition is tested before each frame, so one that already holds gives 0 and no time
    // passes.
    for (int i = 0; i <= limit; ++i) {
      if (condition()) return i;
      RunFrames(1);
    }
    return -1;
  }
};

TEST_F(MusicTest, MusicPlaysOnAlternatingChannels) {
  manager->PlayBgm("A");
  EXPECT_EQ(manager->NextBgmChannelIndex(), 1);
  EXPECT_TRUE(Bgm(0).Playing());
  EXPECT_TRUE(manager->BgmPlaying());
  EXPECT_TRUE(manager->BgmLooping());
  ASSERT_TRUE(manager->BgmName());
  EXPECT_EQ(*manager->BgmName(), "A");
  manager->PlayBgm("B");
  EXPECT_EQ(manager->NextBgmChannelIndex(), 0);
  EXPECT_EQ(*manager->BgmName(), "B");
  EXPECT_FALSE(Bgm(0).Busy());  // no fade-out: the old music stopped at once
}

TEST_F(MusicTest, AChangeCrossFades) {
  manager->PlayBgm("A");
  RunFrames(1);
  manager->PlayBgm("B", 0, true, 0.5f, 0.5f, 0.2f);
  // A fades from 0 to -80 dB in 0.5 s, which is -160 dB per second.
  EXPECT_FLOAT_EQ(Bgm(0).FadeSpeed(), -160);
  EXPECT_TRUE(Bgm(1).Busy());
  EXPECT_FALSE(Bgm(1).Playing());
  // B waits fade-out - overlap = 0.3 s (a delay ends on the frame after it ran out), then fades in
  // while A fades out.
  int started = FramesUntil([&] { return Bgm(1).Playing(); });
  EXPECT_GE(started * 0.02f, 0.3f);
  EXPECT_LE(started * 0.02f, 0.345f);
  EXPECT_TRUE(Bgm(0).Playing());
  // After at least 0.3 s at -160 dB per second A has lost 48 dB or more, while B has only just
  // left -80 dB.
  EXPECT_LT(Bgm(0).Volume(), -40);
  EXPECT_LT(Bgm(1).Volume(), -70);
  int faded = FramesUntil([&] { return !Bgm(0).Busy(); });
  EXPECT_NEAR((started + faded) * 0.02f, 0.5f, 0.025f);
  FramesUntil([&] { return Bgm(1).FadeSpeed() == 0; });
  EXPECT_FLOAT_EQ(Bgm(1).Volume(), 0);
}

TEST_F(MusicTest, AFadeInEndsAtTheRequestedVolume) {
  manager->PlayBgm("A", -10, true, 0, 1.0f);
  // From -80 to -10 dB in 1 s is 70 dB per second. 25 frames are 0.5 s, so the level is then -80 +
  // 35 = -45 dB.
  EXPECT_FLOAT_EQ(Bgm(0).FadeSpeed(), 70);
  RunFrames(25);
  EXPECT_NEAR(Bgm(0).Volume(), -45, 0.01f);
  // These frames run 0.1 s past the end of the fade; the level must stop at the target and not
  // overshoot.
  RunFrames(30);
  EXPECT_FLOAT_EQ(Bgm(0).Volume(), -10);
  EXPECT_FLOAT_EQ(Bgm(0).FadeSpeed(), 0);
}

TEST_F(MusicTest, ReservedMusicWaitsPausedUntilTheCurrentOneEnds) {
  manager->PlayBgm("A", 0, false);
  RunFrames(10);
  manager->ReserveBgm("B");
  EXPECT_TRUE(manager->BgmReserved());
  EXPECT_TRUE(Bgm(1).Paused());
  EXPECT_TRUE(Bgm(0).Playing());  // the current music is not faded
  EXPECT_EQ(Bgm(0).FadeSpeed(), 0);
  int ended = FramesUntil([&] { return !Bgm(0).Busy(); });
  // 10 frames used up 0.2 s of the one-second clip, so 0.8 s is left.
  EXPECT_NEAR(ended * 0.02f, 0.8f, 0.03f);
  EXPECT_FALSE(Bgm(1).Playing());
  // The channel is freed in one frame and the reservation is released in the next.
  RunFrames(1);
  EXPECT_FALSE(manager->BgmReserved());
  EXPECT_FALSE(Bgm(1).Paused());
  EXPECT_TRUE(Bgm(1).Playing());
  EXPECT_EQ(*manager->BgmName(), "B");
}

TEST_F(MusicTest, ReservingWithNothingPlayingStartsOnTheNextFrame) {
  manager->ReserveBgm("B");
  RunFrames(2);
  EXPECT_TRUE(Bgm(0).Playing());
  EXPECT_FALSE(manager->BgmReserved());
}

TEST_F(MusicTest, ANewRequestReplacesAWaitingReservation) {
  manager->PlayBgm("A");
  RunFrames(1);
  manager->ReserveBgm("B");
  manager->ReserveBgm("C");
  // The playing music is not cut, and only the latest reservation waits.
  EXPECT_TRUE(Bgm(0).Playing());
  // Replacing a reservation must give back its clip reference, or B could never leave the cache.
  // The name reported is that of the waiting piece, not of the one being heard.
  EXPECT_EQ(manager->ClipManager()->Find("B")->ReferenceCount(), 0);
  EXPECT_EQ(*manager->BgmName(), "C");
  // Stopping the music drops the reservation and fades out what plays.
  manager->StopBgm(0.5f);
  EXPECT_FALSE(manager->BgmReserved());
  EXPECT_EQ(manager->ClipManager()->Find("C")->ReferenceCount(), 0);
  int stopped = FramesUntil([&] { return !Bgm(0).Busy() && !Bgm(1).Busy(); }, 100);
  EXPECT_NEAR(stopped * 0.02f, 0.5f, 0.025f);
}

TEST_F(MusicTest, TheSameNameWithIgnoreSameChangesNothing) {
  manager->PlayBgm("A");
  RunFrames(5);
  // No frame runs between this reading and the comparison, so any difference in time would come
  // from a restart.
  float time = Bgm(0).Source()->time();
  manager->PlayBgm("A", 0, true, 0.5f, 0.5f, 0, true);
  EXPECT_EQ(manager->NextBgmChannelIndex(), 1);
  EXPECT_EQ(Bgm(0).FadeSpeed(), 0);
  EXPECT_FALSE(Bgm(1).Busy());
  EXPECT_FLOAT_EQ(Bgm(0).Source()->time(), time);
  // Without ignoreSame the music restarts.
  manager->PlayBgm("A");
  EXPECT_TRUE(Bgm(1).Playing());
}

TEST_F(MusicTest, StopAllFadesTheMusicAndCutsTheEffects) {
  manager->PlayBgm("A");
  manager->PlaySe("B", 0, true);
  RunFrames(1);
  manager->StopAll(false);
  EXPECT_FALSE(manager->SeChannels()[0]->Busy());
  EXPECT_FLOAT_EQ(Bgm(0).FadeSpeed(), -160);
  // At -160 dB per second the 80 dB down to silence take 0.5 s, or 25 frames.
  EXPECT_NEAR(FramesUntil([&] { return !Bgm(0).Busy(); }), 25, 1);
  manager->PlayBgm("A");
  RunFrames(1);
  // With true the music is cut as well, so no frame is needed before the check.
  manager->StopAll(true);
  EXPECT_FALSE(manager->BgmPlaying());
}

TEST_F(MusicTest, MusicBelowTheSilenceThresholdIsDropped) {
  // The levels add up: -70 - 10 = -80 dB already counts as silent, and -70 - 20 = -90 dB does too.
  // A dropped request must not use up a channel, so the next index stays 0.
  manager->bgmVolume = -70;
  manager->PlayBgm("A", -10);
  manager->ReserveBgm("B", -20);
  EXPECT_FALSE(Bgm(0).Busy());
  EXPECT_FALSE(Bgm(1).Busy());
  EXPECT_EQ(manager->NextBgmChannelIndex(), 0);
}

}  // namespace
}  // namespace Dovra
