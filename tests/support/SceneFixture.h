#pragma once
// A scene with a frame loop at a fixed 0.02 s frame time, for tests that run frames.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace engine::testing {

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() : loop(scene) {
    Time::Reset();
    Time::SetFixedFrameTime(0.02f);
    Log::SetMainThread();
    Scene::SetActive(&scene);
  }
  // Clearing here, not in the destructor, lets components still reach the test's own members
  // in their OnDestroy.
  void TearDown() override {
    scene.Clear();
    Time::Reset();
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) loop.RunFrame(0.02f);
  }

  Scene scene;
  FrameLoop loop;
};

}  // namespace engine::testing
