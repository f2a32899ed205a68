/*
 * Steps the level-complete banner by hand and compares its scale and fade with closed formulas.
 * The main image carries the label and grows to full size, while the back image swells to 1.2 and
 * fades out. With the animation off, only the main image appears.
 */
#include "game/LevelComplete.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LevelCompleteTest : public engine::testing::SceneFixture {
 protected:
  LevelCompleteTest() {
    auto* go = scene.CreateObject("LevelComplete");
    banner = go->AddComponent<LevelComplete>();
    // Leaves ManualUpdate as the only clock, so the elapsed time is exactly the sum of the steps
    // passed in.
    banner->autoUpdate = false;
    banner->main = scene.CreateObject("Main", go->transform())->AddComponent<engine::ui::Image>();
    banner->back = scene.CreateObject("Back", go->transform())->AddComponent<engine::ui::Image>();
    label = scene.CreateObject("Label", banner->main->transform());
    RunFrames(1);  // hides itself at its first frame
  }
  LevelComplete* banner;
  engine::GameObject* label;  // a child of the main image: it must come and go with the banner
};

TEST_F(LevelCompleteTest, PopsInSwellsAndFadesThenHides) {
  EXPECT_FALSE(banner->Visible());
  EXPECT_FALSE(label->ActiveInHierarchy());
  banner->Show();
  EXPECT_TRUE(banner->Visible());
  EXPECT_TRUE(label->ActiveInHierarchy());
  EXPECT_TRUE(banner->back->gameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(banner->main->transform()->LocalScale().x, 0);
  const float dt = 0.05f;
  banner->ManualUpdate(dt);
  // One step of 0.05 s gives about 0.551 for the main image, 0.541 for the back and an alpha of
  // 0.819.
  EXPECT_NEAR(banner->main->transform()->LocalScale().x, 1 - std::exp(-16 * dt), 1e-5f);
  EXPECT_NEAR(banner->back->transform()->LocalScale().x, 1.2f * (1 - std::exp(-12 * dt)), 1e-5f);
  EXPECT_NEAR(banner->back->color.a, std::exp(-4 * dt), 1e-5f);
  // Another 5 s brings the exponentials close enough to their limits for the 1e-4 tolerances.
  for (int i = 0; i < 100; ++i) banner->ManualUpdate(dt);
  EXPECT_NEAR(banner->main->transform()->LocalScale().x, 1, 1e-4f);
  EXPECT_NEAR(banner->back->transform()->LocalScale().x, 1.2f, 1e-4f);
  EXPECT_LT(banner->back->color.a, 1e-4f);
  banner->Hide();
  EXPECT_FALSE(banner->Visible());
  EXPECT_FALSE(label->ActiveInHierarchy());
  EXPECT_FALSE(banner->back->gameObject()->ActiveSelf());
}

TEST_F(LevelCompleteTest, WithoutAnimationTheBannerStandsAtFullSizeAlone) {
  banner->SetEnableAnimation(false);
  banner->Show();
  EXPECT_FLOAT_EQ(banner->main->transform()->LocalScale().x, 1);
  EXPECT_FALSE(banner->back->gameObject()->ActiveSelf());
  // An update must not start the growth that was switched off.
  banner->ManualUpdate(0.1f);
  EXPECT_FLOAT_EQ(banner->main->transform()->LocalScale().x, 1);
}

}  // namespace
