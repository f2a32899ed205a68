/*
 * Checks which clips the sound manager's cache drops once it holds more than its size. The fixture
 * writes 40 short clips, c00 to c39, and starts a manager with room for 32. Tests request ranges
 * of them, run a frame so that loads finish and eviction can happen, and compare the indices still
 * found.
 */
#include "SoundFixture.h"

#include <fmt/format.h>

namespace Dovra {
namespace {

class ClipCacheTest : public testing::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    for (int i = 0; i < 40; ++i) AddClip(Name(i), 0.05f);
    Start(32);
  }
  static std::string Name(int i) { return fmt::format("c{:02}", i); }
  void Request(int from, int to) {
    for (int i = from; i < to; ++i) manager->Preload(Name(i));
  }
  const ClipManager& Cache() const { return *manager->ClipManager(); }
  std::vector<int> Cached() const {
    std::vector<int> out;
    for (int i = 0; i < 40; ++i)
      if (Cache().Find(Name(i))) out.push_back(i);
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
  }
};

TEST_F(ClipCacheTest, TheOldestUnreferencedLoadedClipsGoUntilTheSizeIsKept) {
  Request(0, 40);
  RunFrames(1);
  EXPECT_EQ(Cache().Count(), 32u);
  // 40 requests against 32 places drop the 8 oldest, c00 to c07; the ranking runs from the newest
  // request to the oldest.
  EXPECT_EQ(Cached(), Range(8, 40));
  EXPECT_EQ(Cache().RankedClips().front()->Name(), "c39");
  EXPECT_EQ(Cache().RankedClips().back()->Name(), "c08");
}

TEST_F(ClipCacheTest, ReferencedClipsArePassedOver) {
  manager->PlaySe(Name(0), 0, true);
  manager->PlaySe(Name(1), 0, true);
  Request(2, 40);
  RunFrames(1);
  // The looping c00 and c01 are held by their channels, so the 8 dropped are the next oldest, c02
  // to c09.
  std::vector<int> expected{0, 1};
  for (int i = 10; i < 40; ++i) expected.push_back(i);
  EXPECT_EQ(Cached(), expected);
}

TEST_F(ClipCacheTest, LoadingClipsArePassedOverSoTheCacheCanStayAboveItsSize) {
  Request(0, 40);
  manager->ManualUpdate(0);  // no frame yet: every load is pending
  EXPECT_EQ(Cache().Count(), 40u);
  RunFrames(1);
  EXPECT_EQ(Cache().Count(), 32u);
}

TEST_F(ClipCacheTest, ARepeatedRequestMakesAClipTheMostRecent) {
  Request(0, 32);
  RunFrames(1);
  manager->Preload(Name(0));
  Request(32, 40);
  RunFrames(1);
  // The second request made c00 recent again, which leaves c01 to c08 as the 8 oldest.
  std::vector<int> expected{0};
  for (int i = 9; i < 40; ++i) expected.push_back(i);
  EXPECT_EQ(Cached(), expected);
}

TEST_F(ClipCacheTest, UnloadUnusedAndTryUnload) {
  manager->PlaySe(Name(0), 0, true);
  Request(1, 5);
  RunFrames(1);
  manager->UnloadUnused();
  EXPECT_EQ(Cached(), std::vector<int>{0});
  // An unloaded clip loads again on request.
  manager->PlaySe(Name(3));
  RunFrames(1);
  EXPECT_TRUE(manager->SeChannels()[1]->Playing());

  // TryUnload gives back a reference its caller took: the clip goes only when none is left.
  ClipManager& cache = *manager->ClipManager();
  // The count is now two, the channel's and this one; TryUnload takes back one and the clip stays.
  cache.Find(Name(0))->Refer();
  cache.TryUnload(Name(0));
  EXPECT_TRUE(Cache().Find(Name(0)));  // channel 0 still holds it
  cache.Find(Name(3))->Refer();
  // Stopping gives back the channel's reference to c03, so the one taken above is the last.
  manager->StopAllSe();
  cache.TryUnload(Name(3));
  EXPECT_FALSE(Cache().Find(Name(3)));
  cache.TryUnload("never requested");
}

}  // namespace
}  // namespace Dovra
