// A player who has not touched the screen yet: on every shipped level the man stands on the start
// pad for a minute without walking off it, falling or breaking (the pad is the course's to get
// right: its size, and the man's standing posture).
#include "engine/assets/Assets.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "input/PointerState.h"
#include "player/Man.h"
#include "player/ManPart.h"
#include "player/Player.h"

#include <gtest/gtest.h>

namespace {

class WaitOnPadTest : public gametest::GameFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    UseShippedAssets();
  }
};

TEST_P(WaitOnPadTest, TheManStandsOnThePadForAMinute) {
  Main* main = MakeMain({});
  auto levelTemplate = engine::Assets::Load<engine::Template>(GetParam());
  ASSERT_TRUE(levelTemplate);
  Level* level = levelTemplate->Instantiate(scene)->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  level->ManualStart(main, "", engine::Assets::Load<engine::Template>("PlayerPrefabs/Jetpack"), nullptr);
  engine::Transform* pad = level->transform()->Find("Field/StartPad");
  ASSERT_NE(pad, nullptr);
  const engine::Vector3 padSize = pad->LossyScale();
  const float padTop = pad->Position().y + padSize.y / 2;

  Dovra::PointerState nobody;
  Player* player = level->GetPlayer();
  const Man* man = player->GetComponent<Man>();
  for (int step = 0; step < 60 * 50; ++step) {
    level->ManualFixedUpdate(0.02f, nobody);
    engine::Physics::Simulate(0.02f);
    level->ManualUpdate(0.02f, nobody);
    ASSERT_FALSE(level->End()) << "after " << step * 0.02f << " s";
  }
  const engine::Vector3 at = pad->InverseTransformPoint(player->Position());  // pad units: +-0.5 is the edge
  EXPECT_LT(std::abs(at.x), 0.4f) << "he walked sideways";
  EXPECT_LT(std::abs(at.z), 0.4f) << "he walked along the course";
  EXPECT_GT(player->Position().y, padTop) << "he is not on the pad";
  EXPECT_TRUE(player->IsGrounding());
  // Standing, not lying: the head well above the pelvis.
  EXPECT_GT(man->Parts().Head()->position().y, man->Parts().Pelvis()->position().y + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, WaitOnPadTest, ::testing::ValuesIn(gametest::kShippedLevels),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(n.find('/') + 1);
                         });

}  // namespace
