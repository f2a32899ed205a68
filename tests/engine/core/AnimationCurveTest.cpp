/*
 * Checks AnimationCurve values from its factory functions, from explicit keys and from JSON.
 */
#include "engine/core/AnimationCurve.h"
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesKeysSlopesAndEnds) {
  // The eased quarter follows 3t^2 - 2t^3: 0.1875 - 0.03125 = 0.15625. An infinite out slope makes
  // a step, so the first key's value 1 still holds at 0.9.
  struct Case {
    const char* name;
    AnimationCurve curve;
    float t, expected;
  } cases[] = {
      {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
      {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease quarter is slow", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"constant", AnimationCurve::Constant(0, 1, 1), 0.7f, 1},
      {"before the first key", AnimationCurve::Linear(1, 5, 2, 6), -3, 5},
      {"after the last key", AnimationCurve::Linear(1, 5, 2, 6), 9, 6},
      {"step", AnimationCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 3, 0, 0}}), 0.9f, 1},
      {"no keys", AnimationCurve(), 0.5f, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, ReadsFromJson) {
  AnimationCurve c;
  // Slopes of 1 at both ends make the curve a straight line, so 0.3 maps to 0.3.
  ASSERT_TRUE(json::FromJson(R"({"keys":[{"time":0,"value":0,"outTangent":1,"inTangent":1},{"time":1,"value":1,"inTangent":1,"outTangent":1}]})", c));
  EXPECT_NEAR(c.Evaluate(0.3f), 0.3f, 1e-5f);
}

}  // namespace
}  // namespace engine
