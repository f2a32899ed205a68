#pragma once
// The man's stage (tests/support/ManStage.h) as a GoogleTest fixture with its own scene and
// physics world.

#include "../engine/physics/PhysicsFixture.h"
#include "support/ManStage.h"

#include <string>
#include <utility>
#include <vector>

namespace jetflight::testing {

class ManFixture : public engine::testing::PhysicsFixture, public ManStage {
 protected:
  ManFixture() : ManStage(scene, world) {}

  void TearDown() override {
    engine::Assets::UnloadUnusedAssets();
    PhysicsFixture::TearDown();
  }

  void Spawn(const engine::Vector3& at, const std::vector<std::pair<std::string, std::string>>& abValues,
             const std::string& templatePath = "PlayerPrefabs/Jetpack") {
    ASSERT_TRUE(ManStage::Spawn(at, abValues, templatePath)) << templatePath;
  }
};

}  // namespace jetflight::testing
