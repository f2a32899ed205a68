// The end of every shipped course, where the man lands: the course direction there, which the
// flight control turns him to and the camera frames him by, and a landing on the goal pad at
// speed, with nobody touching the screen.
#include "course/Goal.h"
#include "engine/assets/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameTestSupport.h"
#include "game/Level.h"
#include "input/PointerState.h"
#include "player/Man.h"
#include "player/ManPart.h"
#include "player/Player.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vector3;

class GoalLandingTest : public gametest::GameFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    UseShippedAssets();
    StartLevel();
  }
  void StartLevel() {
    scene.Clear();
    Main* main = MakeMain({});
    auto levelTemplate = engine::Assets::Load<engine::Template>(GetParam());
    ASSERT_TRUE(levelTemplate);
    level = levelTemplate->Instantiate(scene)->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    level->ManualStart(main, "", engine::Assets::Load<engine::Template>("PlayerPrefabs/Jetpack"), nullptr);
    ASSERT_NE(level->GetGoal(), nullptr);
    goal = level->GetGoal()->transform()->Position();
    // The way in: along the course's last leg, level.
    const Vector3 in = level->Course().ForwardHint(goal + Vector3(0, 1, 0));
    flatIn = engine::Normalize(Vector3(in.x, 0, in.z));
  }

  Level* level = nullptr;
  Vector3 goal{0.0f};
  Vector3 flatIn{0.0f};
};

// A spline segment bends towards the points around it: the segments that reach for the points
// overhead, which close the loop, dive far below the sea. Just past the goal the course must
// still run on level, or a man on the pad is steered face down into it and the camera down at the
// sea; and likewise just behind the start, where a man who hesitates stands.
TEST_P(GoalLandingTest, TheCourseRunsOnLevelPastTheGoalAndBehindTheStart) {
  const CourseCurve& course = level->Course();
  for (float ahead = -8; ahead <= 25; ahead += 1)
    for (float up : {0.5f, 3.0f, 8.0f}) {
      const Vector3 at = goal + flatIn * ahead + Vector3(0, up, 0);
      const Vector3 h = course.ForwardHint(at);
      EXPECT_LT(std::abs(h.y), 0.1f) << ahead << " m along, " << up << " m over the pad: (" << h.x << ", " << h.y
                                      << ", " << h.z << ")";
      EXPECT_GT(engine::Dot(h, flatIn), 0.95f) << ahead << " m along, " << up << " m over the pad";
    }
  const Vector3 start = level->playerRoot->Position();
  const Vector3 out = course.ForwardHint(start);
  for (float behind = 0; behind <= 15; behind += 1) {
    const Vector3 h = course.ForwardHint(start - out * behind);
    EXPECT_GT(engine::Dot(h, out), 0.95f) << behind << " m behind the start: (" << h.x << ", " << h.y << ", " << h.z << ")";
  }
}

// Set down over the pad, as a player who lets go under the arch: he lands, the goal clears, and
// whatever his speed he stays in one piece on the pad (no part stretched away from his chest).
// Let go slowly over the pad's middle, he comes to rest on it and gets up; fast, he may skid off
// its far edge (and what a fall of 20 m into the sea does to him is not this test's business).
TEST_P(GoalLandingTest, AManLandingOnThePadStaysWholeAndAfterASoftLandingStandsUp) {
  struct Case {
    const char* what;
    float before, height, speed;  // metres before the middle, over the pad; m/s along the course
    bool soft;
  } cases[] = {
      {"fast, under the arch", 6, 3, 8, false},
      {"slow, over the middle", 1, 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLevel();
    Player* player = level->GetPlayer();
    const Man* man = player->GetComponent<Man>();
    player->Warp(goal + Vector3(0, c.height, 0) - flatIn * c.before);
    // One step at rest first: the flight control turns his motion with the course direction's
    // change since the last step, which the warp made a jump.
    Dovra::PointerState nobody;
    level->ManualFixedUpdate(0.02f, nobody);
    engine::Physics::Simulate(0.02f);
    for (engine::Rigidbody* rb : player->GetComponentsInChildren<engine::Rigidbody>()) rb->SetVelocity(flatIn * c.speed);
    float stretch = 0, stretchAt = 0;
    for (int step = 0; step < 6 * 50; ++step) {
      level->ManualFixedUpdate(0.02f, nobody);
      engine::Physics::Simulate(0.02f);
      level->ManualUpdate(0.02f, nobody);
      const Vector3 chest = man->Parts().Chest()->position();
      if (chest.y < goal.y) continue;  // off the pad
      for (ManPart* part : man->EnumerateParts()) {
        const float d = engine::Distance(part->position(), chest);
        if (d > stretch) {
          stretch = d;
          stretchAt = step * 0.02f;
        }
      }
    }
    EXPECT_TRUE(level->Cleared());
    // Stretched out straight the man reaches 1.2 m from his chest (a foot); joints give a little.
    EXPECT_LT(stretch, 1.5f) << "a part " << stretch << " m from the chest at " << stretchAt << " s";
    EXPECT_EQ(player->BrokenCount(), 0);
    if (!c.soft) continue;
    const Vector3 at = level->GetGoal()->transform()->InverseTransformPoint(player->Position());  // metres, pad axes
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 7.0f) << "he is off the pad";
    EXPECT_GT(at.y, 0.0f) << "he is below the pad";
    EXPECT_TRUE(player->IsGrounding());
    EXPECT_GT(man->Parts().Head()->position().y, man->Parts().Pelvis()->position().y + 0.5f) << "he is not standing";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GoalLandingTest, ::testing::ValuesIn(gametest::kShippedLevels),
                         [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(n.find('/') + 1);
                         });

}  // namespace
