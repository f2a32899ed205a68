// Particles simulate without GL: headless runs and templates rely on it.
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing::SceneFixture {
 protected:
  // A cone angle of zero sends particles straight along z, and speed 2 makes 0.1 s of travel 0.2
  // units. Nothing calls Play here, yet the first test expects emission at once, so tests that
  // want a quiet system stop it or zero its rate.
  ParticleSystem* Make(Vector3 scale = Vector3(1.0f)) {
    GameObject* go = scene.CreateObject("fx");
    go->transform()->SetLocalScale(scale);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->coneAngle = 0;
    ps->startSpeed = 2;
    ps->startSize = 0.5f;
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem* ps = Make();
  ps->emissionRate = 50;
  ps->startLifetime = 0.5f;
  RunFrames(10);  // 0.2 s
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_NEAR(ps->ParticleCount(), 10, 1);
  RunFrames(40);  // steady state: rate x lifetime
  EXPECT_NEAR(ps->ParticleCount(), 25, 2);
  ps->Stop();
  EXPECT_TRUE(ps->IsPlaying());  // live particles play out
  // 26 frames of 0.02 s are 0.52 s, just past the 0.5 s lifetime, so even a particle born right
  // before Stop has expired.
  RunFrames(26);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  EXPECT_TRUE(ps->IsEmitting());
  // Clearing leaves no live particles to play out, so IsPlaying turns false without another frame.
  ps->Stop(/*clear=*/true);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, TransformScaleScalesSizeAndSpeed) {
  ParticleSystem* small = Make(Vector3(1.0f));
  ParticleSystem* big = Make(Vector3(2.0f));
  for (auto* ps : {small, big}) {
    // With no rate, the single Emit is the only source, so index 0 is that particle.
    ps->emissionRate = 0;
    ps->Emit(1);
    ps->Simulate(0.1f);
  }
  ASSERT_EQ(small->ParticleCount(), 1);
  ASSERT_EQ(big->ParticleCount(), 1);
  EXPECT_NEAR(big->SizeOf(big->Particles()[0]), 2 * small->SizeOf(small->Particles()[0]), 1e-5);
  // Forward is z: the particle moved along z, twice as far when scaled by two.
  EXPECT_NEAR(small->Particles()[0].position.z, 0.2f, 1e-5);
  EXPECT_NEAR(big->Particles()[0].position.z, 0.4f, 1e-5);
}

TEST_F(ParticleSystemTest, OneShotEffectDestroysItselfWhenDone) {
  ParticleSystem* ps = Make();
  ps->Stop(true);
  ps->looping = false;
  ps->duration = 0.1f;
  ps->emissionRate = 0;
  ps->burstCount = 12;
  ps->startLifetime = 0.3f;
  ps->stopAction = ParticleSystem::StopAction::Destroy;
  // The system dies with its object, so the end is checked through a Ref, which reads null
  // afterwards.
  Ref<GameObject> object(ps->gameObject());
  ps->Play();
  RunFrames(1);
  EXPECT_EQ(ps->ParticleCount(), 12);
  // 21 frames in total are 0.42 s, past both the 0.1 s duration and the burst's 0.3 s lifetime.
  RunFrames(20);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_TRUE(RenderWorld::ParticleSystems().empty());
}

TEST_F(ParticleSystemTest, ColourFollowsTheGradientAndMaxParticlesCaps) {
  ParticleSystem* ps = Make();
  ps->colorOverLifetime = {{0, Color(1, 0, 0, 1)}, {0.5f, Color(0, 1, 0, 1)}, {1, Color(0, 0, 1, 0)}};
  EXPECT_EQ(ps->ColorAt(0), Color(1, 0, 0, 1));
  EXPECT_NEAR(ps->ColorAt(0.25f).r, 0.5f, 1e-5);
  // Alpha falls from 1 at 0.5 to 0 at 1, so 0.75 gives one half.
  EXPECT_NEAR(ps->ColorAt(0.75f).a, 0.5f, 1e-5);
  // Ages past the last key hold its colour.
  EXPECT_EQ(ps->ColorAt(2), Color(0, 0, 1, 0));
  ps->maxParticles = 5;
  ps->Emit(100);
  EXPECT_EQ(ps->ParticleCount(), 5);
}

}  // namespace
}  // namespace engine
