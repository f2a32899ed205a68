#pragma once
// Comparisons of vectors component by component, with a readable failure.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace engine::testing {

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace engine::testing
