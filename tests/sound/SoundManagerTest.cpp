/*
 * Checks the sound manager mostly through its effect channels: which channel a request gets, how
 * levels add up, how fades, delays and ends free a channel, and what a failed load leaves behind.
 * A request takes a channel at once, but the sound starts only when its clip has loaded, which
 * takes a frame here. Tests that depend on clip lengths or on an immediate start therefore call
 * Preloaded first. Each frame lasts 0.02 s, and a channel that ends or is stopped gives back its
 * clip reference, which the tests read from the clip manager.
 */
#include "SoundFixture.h"

#include <cmath>

namespace Dovra {
namespace {

using testing::SoundFixture;

class SoundManagerTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The lengths matter: the four effects from short to longer have distinct end times, and tick
    // is shorter than one frame.
    for (auto [name, seconds] : std::initializer_list<std::pair<const char*, float>>{
             {"short", 0.5f}, {"shorter", 0.3f}, {"long", 2.0f}, {"longer", 1.5f}, {"blip", 0.1f}, {"tick", 0.01f},
             {"musicA", 1.0f}, {"musicB", 1.0f}, {"musicC", 1.0f}})
      AddClip(name, seconds);
    Start();
  }
  // Loads the clips so that their lengths are known when they are played.
  void Preloaded(std::vector<std::string> names) {
    manager->Preload(names);
    RunFrames(1);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(manager->IsAnyClipLoading(names));
  }
};

TEST_F(SoundManagerTest, StartCreatesNamedChannelObjectsAndTheInstance) {
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_EQ(manager->BgmChannels().size(), 2u);
  EXPECT_EQ(manager->SeChannels().size(), 4u);
  for (const char* name : {"BgmChannel0", "BgmChannel1", "SeChannel0", "SeChannel3"}) {
    auto* go = scene.Find(std::string("SoundManager/") + name);
    ASSERT_TRUE(go) << name;
    EXPECT_TRUE(go->GetComponent<engine::AudioSource>());
  }
  // The fixture set the root without a slash; the clip manager keeps it with one, ready for a name
  // to be appended.
  EXPECT_EQ(manager->ClipManager()->RootPath(), "Sounds/");
}

TEST_F(SoundManagerTest, DecibelConversions) {
  EXPECT_FLOAT_EQ(SoundManager::ToDecibel(1), 0);
  EXPECT_NEAR(SoundManager::ToDecibel(0.1f), -20, 1e-4);
  // Zero and negative amplitudes have no finite logarithm, so they map to the lowest float, which
  // unlike minus infinity stays finite.
  EXPECT_EQ(SoundManager::ToDecibel(0), std::numeric_limits<float>::lowest());
  EXPECT_EQ(SoundManager::ToDecibel(-1), std::numeric_limits<float>::lowest());
  // 10^(-6 / 20) is about 0.501: these are amplitude decibels, 20 to the decade.
  EXPECT_NEAR(SoundManager::FromDecibel(-6), 0.501f, 1e-3);
  EXPECT_FLOAT_EQ(SoundManager::FromDecibel(0), 1);
}

TEST_F(SoundManagerTest, AnEffectPlaysOnceLoadedAndFreesItsChannelAtTheEnd) {
  int ch = manager->PlaySe("blip");
  EXPECT_EQ(ch, 0);
  EXPECT_TRUE(Se(0).Busy());
  EXPECT_FALSE(Se(0).Playing());  // still loading
  EXPECT_TRUE(manager->IsClipLoading("blip"));
  RunFrames(1);
  EXPECT_TRUE(Se(0).Playing());
  EXPECT_TRUE(Se(0).Source()->IsPlaying());
  ASSERT_TRUE(Se(0).ClipName());
  EXPECT_EQ(*Se(0).ClipName(), "blip");
  // The clip lasts 0.1 s, or 5 frames; the sixth gives the channel room to notice the end.
  RunFrames(6);
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_EQ(Se(0).Clip(), nullptr);
  EXPECT_EQ(manager->ClipManager()->Find("blip")->ReferenceCount(), 0);
}

TEST_F(SoundManagerTest, AClipShorterThanAFrameStillFreesItsChannel) {
  Preloaded({"tick"});
  manager->PlaySe("tick");
  // The clip can start and end between two updates, so the channel must not rely on ever seeing
  // its source play.
  RunFrames(2);
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_EQ(manager->ClipManager()->Find("tick")->ReferenceCount(), 0);
}

TEST_F(SoundManagerTest, WithAllChannelsBusyTheOneEndingSoonestIsReplaced) {
  Preloaded({"long", "shorter", "longer", "short", "blip"});
  EXPECT_EQ(manager->PlaySe("long"), 0);
  EXPECT_EQ(manager->PlaySe("shorter"), 1);
  EXPECT_EQ(manager->PlaySe("longer"), 2);
  EXPECT_EQ(manager->PlaySe("short"), 3);
  // The remaining times are 2.0, 0.3, 1.5 and 0.5 s, so channel 1 is taken over and its old clip
  // loses its reference.
  EXPECT_EQ(manager->PlaySe("blip"), 1);
  EXPECT_EQ(*Se(1).ClipName(), "blip");
  EXPECT_EQ(manager->ClipManager()->Find("shorter")->ReferenceCount(), 0);
}

TEST_F(SoundManagerTest, WithAllChannelsLoopingNothingStarts) {
  Preloaded({"short"});
  // A loop has no end to wait for, so none of these channels may be taken over by a later request.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->PlaySe("short", 0, true), i);
  // The refusal is a negative value, so callers can test the sign instead of comparing with
  // NoChannel.
  EXPECT_LT(manager->PlaySe("blip"), 0);
  EXPECT_EQ(manager->PlaySe("blip"), SoundManager::NoChannel);
  // Stopping the loops frees the channels again.
  manager->StopAllLoopSe();
  EXPECT_EQ(manager->PlaySe("blip"), 0);
}

TEST_F(SoundManagerTest, StopSameRestartsTheEffectOnItsOwnChannel) {
  Preloaded({"short", "long"});
  manager->PlaySe("long");
  EXPECT_EQ(manager->PlaySe("short"), 1);
  RunFrames(5);
  float before = Se(1).Source()->time();
  EXPECT_GT(before, 0);
  // The restart keeps the channel and swaps one reference for another, so the count is still 1 and
  // not 2.
  EXPECT_EQ(manager->PlaySe("short", 0, false, true), 1);  // channels 2 and 3 are idle
  EXPECT_FLOAT_EQ(Se(1).Source()->time(), 0);
  EXPECT_EQ(manager->ClipManager()->Find("short")->ReferenceCount(), 1);
  // Without stopSame the same clip takes an idle channel.
  EXPECT_EQ(manager->PlaySe("short"), 2);
}

TEST_F(SoundManagerTest, LevelsAboveFullAreCappedInBaseVolumeAndAtTheSource) {
  Preloaded({"short"});
  int ch = manager->PlaySe("short", 1);
  // One decibel above full gives a base volume of 0, while Volume() still reports 1 and the source
  // is set to 10^(1 / 20), about 1.122.
  EXPECT_FLOAT_EQ(Se(ch).BaseVolume(), 0);
  EXPECT_NEAR(Se(ch).Source()->volume(), std::pow(10.0f, 1 / 20.0f), 1e-5);
  EXPECT_FLOAT_EQ(Se(ch).Volume(), 1);
}

TEST_F(SoundManagerTest, ModifiersAddToEveryLevelAndTheSilenceThresholdDropsRequests) {
  Preloaded({"short"});
  manager->masterVolume = -6;
  manager->seVolume = -4;
  int ch = manager->PlaySe("short", -2);
  RunFrames(1);
  // Master -6, effects -4 and the request's own -2 add up to -12 dB.
  EXPECT_FLOAT_EQ(Se(ch).Volume(), -12);
  EXPECT_NEAR(Se(ch).Source()->volume(), std::pow(10.0f, -12 / 20.0f), 1e-5);
  // A change of the master level reaches a playing channel on the next frame.
  manager->SetMasterVolume(0);
  RunFrames(1);
  // With the master at 0 only -4 and -2 remain.
  EXPECT_FLOAT_EQ(Se(ch).Volume(), -6);

  struct Case {
    float master, se, volume;
    bool plays;
  };
  // Only the sum counts, and the threshold itself is refused: -80 is dropped and -79.9 plays.
  // Likewise -50 - 30 = -80 is dropped, -40 - 39 = -79 plays, and -90 + 5 = -85 is dropped
  // although the request itself is loud.
  for (const Case& c : {Case{0, 0, -80, false}, Case{0, 0, -79.9f, true}, Case{-50, 0, -30, false},
                        Case{-40, -39, 0, true}, Case{0, -90, 5, false}}) {
    SCOPED_TRACE(c.master + c.se + c.volume);
    manager->StopAllSe();
    manager->masterVolume = c.master;
    manager->seVolume = c.se;
    EXPECT_EQ(manager->PlaySe("short", c.volume) >= 0, c.plays);
  }
}

TEST_F(SoundManagerTest, StopSeFadesOutInDecibelsAndFreesTheChannel) {
  Preloaded({"long"});
  int ch = manager->PlaySe("long");
  RunFrames(1);
  manager->StopSe(ch, 0.1f);
  // 80 dB in 0.1 s is -800 dB per second. Two frames are 0.04 s and take off 32 dB; after five
  // frames the level is -80 dB and the channel is freed.
  EXPECT_FLOAT_EQ(Se(ch).FadeSpeed(), -800);
  RunFrames(2);
  EXPECT_NEAR(Se(ch).Volume(), -32, 1e-3);
  EXPECT_TRUE(Se(ch).Busy());
  RunFrames(3);
  EXPECT_FALSE(Se(ch).Busy());
  EXPECT_FALSE(Se(ch).Source()->IsPlaying());
}

TEST_F(SoundManagerTest, StopSeByNameAndBadIndicesAreIgnored) {
  Preloaded({"long", "short"});
  manager->PlaySe("long");
  manager->PlaySe("short");
  manager->PlaySe("long");
  // 4 is the first index past the four channels. NoChannel is among them because callers may pass
  // on the result of a refused PlaySe unchecked.
  for (int bad : {-1, 4, 100, SoundManager::NoChannel}) {
    manager->StopSe(bad, 0.1f);
    manager->SetSePitch(bad, 2);
    manager->SetSeVolume(bad, -10);
  }
  // Stopping by name reaches every channel that plays the clip, here 0 and 2, and leaves the other
  // clip on channel 1 alone.
  manager->StopSe("long", 0);
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_TRUE(Se(1).Busy());
  EXPECT_FALSE(Se(2).Busy());
}

TEST_F(SoundManagerTest, PitchAndFadedVolumeOfAPlayingEffect) {
  Preloaded({"long"});
  int ch = manager->PlaySe("long");
  manager->SetSePitch(ch, 1.5f);
  manager->SetSeVolume(ch, -20);
  RunFrames(1);
  EXPECT_FLOAT_EQ(Se(ch).Source()->pitch(), 1.5f);
  EXPECT_FLOAT_EQ(Se(ch).Volume(), -20);
}

TEST_F(SoundManagerTest, StartDelayWaitsBeforePlaying) {
  Preloaded({"short"});
  int ch = manager->PlaySe("short", 0, false, false, 1, 0.05f);
  EXPECT_TRUE(Se(ch).Busy());
  // The delay of 0.05 s runs out during the third frame, and the sound starts on the one after.
  // The channel is busy all the while, so no other request finds it idle.
  RunFrames(3);
  EXPECT_FALSE(Se(ch).Playing());
  RunFrames(1);
  EXPECT_TRUE(Se(ch).Playing());
}

TEST_F(SoundManagerTest, MissingClipIsLoggedOnceAndItsRequestsIgnored) {
  engine::LogCapture log;
  engine::Log::SetStderrEnabled(false);
  int ch = manager->PlaySe("nowhere");
  // The request gets a channel because the failure is only known once the load has been tried.
  EXPECT_GE(ch, 0);
  RunFrames(1);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "can't load asset name=nowhere"));
  EXPECT_FALSE(Se(ch).Busy());
  // The error text stays readable on the channel after it has been freed.
  ASSERT_TRUE(Se(ch).Exception());
  EXPECT_EQ(*Se(ch).Exception(), "can't load asset name=nowhere");
  EXPECT_FALSE(manager->IsClipLoading("nowhere"));
  manager->PlaySe("nowhere");
  manager->PlayBgm("nowhere");
  RunFrames(2);
  engine::Log::SetStderrEnabled(true);
  // The failure is remembered with the name: two more requests, one of them for music, add no
  // second log entry.
  EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
  EXPECT_FALSE(Se(0).Busy());
  EXPECT_FALSE(manager->BgmPlaying());
}

TEST_F(SoundManagerTest, AnAssetOfAnotherKindIsLoggedWithItsType) {
  engine::test::WriteBytes(folder / "Sounds/notes.json", "{\"not\": \"a sound\"}");
  engine::LogCapture log;
  // The name is given without an extension, so the JSON file is found and loads as a TextAsset;
  // the type check then has to reject it.
  int ch = manager->PlaySe("notes");
  RunFrames(1);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "the asset is not AudioClip type=TextAsset"));
  EXPECT_FALSE(Se(ch).Busy());
}

TEST_F(SoundManagerTest, ANameNeverRequestedIsNotLoading) {
  EXPECT_FALSE(manager->IsClipLoading("musicA"));
  manager->Preload("musicA");
  EXPECT_TRUE(manager->IsClipLoading("musicA"));
  EXPECT_TRUE(manager->IsAnyClipLoading({"musicB", "musicA"}));
  RunFrames(1);
  EXPECT_FALSE(manager->IsAnyClipLoading({"musicB", "musicA"}));
  EXPECT_FLOAT_EQ(manager->ClipManager()->GetClipLength("musicA"), 1);
  // A clip that was never requested has length 0 and is not loaded by the query.
  EXPECT_FLOAT_EQ(manager->ClipManager()->GetClipLength("musicB"), 0);
}

TEST_F(SoundManagerTest, DestroyingTheManagerReleasesEverything) {
  Preloaded({"long"});
  manager->PlaySe("long", 0, true);
  manager->PlayBgm("musicA");
  RunFrames(1);
  engine::DestroyImmediate(manager->gameObject());
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_FALSE(scene.Find("SeChannel0"));
  // The channel objects are children of the manager's object and have to go with it, even while a
  // loop and music are playing.
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

}  // namespace
}  // namespace Dovra

#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"

namespace Dovra {
namespace {

TEST_F(SoundManagerTest, SceneSettingsComeFromATemplate) {
  engine::test::WriteBytes(folder / "Service.prefab.json", R"({
    "name": "Service",
    "components": [
      { "type": "SoundManager", "fields": { "seChannelCount": 6, "masterVolume": -3, "assetRootPath": "Sounds",
                                           "silenceDb": -60, "clipCacheSize": 8 } }
    ]
  })");
  // The template names its component by a string, so the type has to be registered before
  // Instantiate can create it.
  RegisterSoundTypes(engine::ComponentRegistry::Instance());
  engine::Template::RegisterLoader();
  auto t = engine::Assets::Load<engine::Template>("Service");
  ASSERT_TRUE(t);
  auto* m = t->Instantiate(scene)->GetComponent<SoundManager>();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->seChannelCount, 6);
  EXPECT_FLOAT_EQ(m->MasterVolume(), -3);
  EXPECT_FLOAT_EQ(m->SilenceThresholdDb(), -60);
  // The channels are created from the fields as they stand at this call, so there are 6 instead of
  // the 4 that the default gives.
  m->ManualStart();
  EXPECT_EQ(m->SeChannels().size(), 6u);
  // SetUp has already started a manager, so the instance has moved from that one to the one
  // started last.
  EXPECT_EQ(SoundManager::Instance(), m);
}

}  // namespace
}  // namespace Dovra
