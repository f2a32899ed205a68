// Coins drawn in and collected in flight leave the man's flight as it was: the coin's contact
// sphere collects without pushing him (a solid sphere set down in him by the draw-in knocked him
// off his line, and rows of six coins could tip him into the sea).
#include "course/Coin.h"
#include "engine/assets/Assets.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "input/PointerState.h"
#include "player/Man.h"
#include "player/ManPart.h"
#include "player/Player.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vector3;

class CoinDrawInTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    UseShippedAssets();
  }

  struct Flight {
    std::vector<Vector3> parts;  // where each part ended up
    int coinsGot = 0;
  };
  // Level1 with the coin layout `coinVersion` (0: coins off), the finger held down from the start
  // for four seconds: the man lifts off the pad and flies through the first coins of the course.
  Flight Fly(const char* coinVersion) {
    scene.Clear();
    Main* main = MakeMain({{"Coin", coinVersion}});
    Level* level = engine::Assets::Load<engine::Template>("Levels/Level1")->Instantiate(scene)->GetComponent<Level>();
    level->ManualStart(main, "", engine::Assets::Load<engine::Template>("PlayerPrefabs/Jetpack"), nullptr);
    Dovra::PointerState pointers;
    pointers.OnDown(0, engine::Vector2(270, 300));
    for (int step = 0; step < 4 * 50; ++step) {
      level->ManualFixedUpdate(0.02f, pointers);
      engine::Physics::Simulate(0.02f);
      level->ManualUpdate(0.02f, pointers);
      scene.EndOfFrame();
    }
    Flight f;
    for (ManPart* p : level->GetPlayer()->GetComponent<Man>()->EnumerateParts()) f.parts.push_back(p->position());
    for (const auto& c : level->Coins()) f.coinsGot += !c || c->Got();
    return f;
  }
};

TEST_F(CoinDrawInTest, CollectingCoinsLeavesTheFlightAsItWas) {
  const Flight without = Fly("0");
  for (const char* layout : {"4", "6"}) {
    const Flight with = Fly(layout);
    EXPECT_GE(with.coinsGot, 3) << "layout " << layout << ": the flight must pass coins to show anything";
    for (size_t i = 0; i < with.parts.size(); ++i)
      EXPECT_NEAR(engine::Distance(with.parts[i], without.parts[i]), 0, 0.01f) << "layout " << layout << ", part " << i;
  }
}

}  // namespace
