#include "course/BreakableObject.h"
#include "course/Coin.h"
#include "course/CourseHooksInstall.h"
#include "course/DestroyerObject.h"
#include "course/Gate.h"
#include "course/SoftWall.h"
#include "engine/scene/Scene.h"
#include "player/CourseHooks.h"

#include <gtest/gtest.h>

namespace {

// Without these answers the man flew through boost gates unboosted, took no harm from the sea
// and broke his chest on the coins he picked up.
TEST(CourseHooks, AnswerWhatTheManTouched) {
  engine::Scene scene;
  CourseHooks hooks;
  InstallCourseHooks(hooks);

  auto* gateObject = scene.CreateObject("Gate");
  auto* gate = gateObject->AddComponent<Gate>();
  gate->type = Gate::EventType::ForwardBoost;
  gate->parameters = {1.5f, 30};
  auto* ring = scene.CreateObject("Ring", gateObject->transform());
  EXPECT_EQ(hooks.findGate(*ring), gate);
  auto pass = hooks.passGate(*gate);
  ASSERT_TRUE(pass);
  EXPECT_EQ(pass->type, CourseHooks::ForwardBoostGate);
  EXPECT_EQ(pass->parameters, (std::vector<float>{1.5f, 30}));
  EXPECT_FALSE(hooks.passGate(*gate)) << "a gate boosts once";

  auto* shortGate = scene.CreateObject("Short")->AddComponent<Gate>();
  shortGate->type = Gate::EventType::ForwardBoost;
  shortGate->parameters = {1};
  EXPECT_FALSE(hooks.passGate(*shortGate)) << "a boost without its power is no boost";

  auto* sea = scene.CreateObject("Sea");
  auto* destroyer = sea->AddComponent<DestroyerObject>();
  EXPECT_EQ(hooks.findDestroyer(*sea), destroyer);

  auto* coin = scene.CreateObject("Coin");
  coin->AddComponent<Coin>();
  auto* coinCollision = scene.CreateObject("Collision", coin->transform());
  auto* rock = scene.CreateObject("Rock");
  EXPECT_TRUE(hooks.isSoftWall(*coinCollision));
  EXPECT_FALSE(hooks.isSoftWall(*rock));
  // Walls marked soft join the coins, on themselves or on an object above them (a rotor's hub).
  auto* hub = scene.CreateObject("Hub");
  hub->AddComponent<SoftWall>();
  auto* pad = scene.CreateObject("Pad", hub->transform());
  EXPECT_TRUE(hooks.isSoftWall(*hub));
  EXPECT_TRUE(hooks.isSoftWall(*pad));
  EXPECT_EQ(hooks.findGate(*rock), nullptr);
  EXPECT_EQ(hooks.findDestroyer(*rock), nullptr);
  EXPECT_EQ(hooks.findBreakable(*rock), nullptr);

  // A crate's collider may sit on a child; its id goes into the ghost's break record.
  auto* crate = scene.CreateObject("Crate");
  auto* breakable = crate->AddComponent<BreakableObject>();
  breakable->id = 12;
  auto* side = scene.CreateObject("Side", crate->transform());
  ASSERT_EQ(hooks.findBreakable(*side), breakable);
  EXPECT_EQ(hooks.breakableId(*breakable), 12);
}

}  // namespace
