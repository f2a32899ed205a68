/*
 * Checks what a view takes in, first for a camera's frustum and then for the shadow cascades
 * fitted to a view. The first test builds a frustum from projection times view, tries boxes around
 * its edges and maps points to the screen and back. The second works out the corners of each view
 * slice itself and asks whether the matching cascade's frustum holds them.
 */
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/ShadowCascades.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

class CullingTest : public testing::SceneFixture {};

TEST_F(CullingTest, CameraSeesAlongItsForwardAxisOnly) {
  GameObject* go = scene.CreateObject("cam");
  go->transform()->SetPosition({0, 0, -10});
  auto* cam = go->AddComponent<Camera>();
  // The view matrix applies first, so the frustum's planes come out in world space, like the boxes
  // tested below.
  Frustum f = Frustum::FromMatrix(cam->ProjectionMatrix(0.5625f) * cam->ViewMatrix());
  struct Case {
    Vector3 center;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},        // ahead (z is forward)
      {{0, 0, -20}, false},     // behind
      {{30, 0, 0}, false},      // far to the right of a narrow portrait view
      {{0, 0, 995}, false},     // beyond the far plane (1000 from the camera at -10)
      {{0, 0, -9.8f}, true},    // straddles the near plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Intersects({c.center, Vector3(0.5f)}), c.visible) << c.center.x << "," << c.center.y << "," << c.center.z;

  // Screen mapping: the point straight ahead is the middle of the screen, y from the bottom.
  Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
  // 270, 480 is the centre of a 540 x 960 screen, which has the same 0.5625 aspect as the
  // projection above. The z of 10 is the distance from the camera, not a 0 to 1 depth.
  EXPECT_NEAR(s.x, 270, 0.01);
  EXPECT_NEAR(s.y, 480, 0.01);
  EXPECT_NEAR(s.z, 10, 1e-4);
  Vector3 above = cam->WorldToScreenPoint({0, 1, 0});
  EXPECT_GT(above.y, 480);
  Ray r = cam->ScreenPointToRay({270, 480});
  EXPECT_NEAR(r.direction.z, 1, 1e-4);
}

TEST(ShadowCascadesTest, EachCascadeCoversItsSliceOfTheView) {
  for (int count : {1, 2}) {
    ShadowFitInput in;
    in.cameraPosition = {3, 5, -8};
    in.cameraRotation = Euler(14, 20, 0);
    in.aspect = 0.5625f;
    in.shadowDistance = 60;
    in.cascadeCount = count;
    in.tileResolution = 1024;
    in.lightDirection = Euler(50, -30, 0) * kForward;
    auto cascades = FitShadowCascades(in);
    ASSERT_EQ(static_cast<int>(cascades.size()), count);
    EXPECT_FLOAT_EQ(cascades.back().splitFar, 60);
    float nearDist = in.nearClip;
    Vector3 fwd = in.cameraRotation * kForward, right = in.cameraRotation * kRight, up = in.cameraRotation * kUp;
    // Half the height and width of the view at distance 1, for a vertical field of view of 60
    // degrees. At 60 units that is about 34.6 up and 19.5 sideways.
    float ty = std::tan(30 * math::kDeg2Rad), tx = ty * in.aspect;
    for (const auto& c : cascades) {
      Frustum f = Frustum::FromMatrix(c.viewProjection);
      for (float d : {nearDist, c.splitFar}) {
        for (float sx : {-1.0f, 1.0f}) {
          for (float sy : {-1.0f, 1.0f}) {
            Vector3 corner = in.cameraPosition + fwd * d + right * (sx * tx * d) + up * (sy * ty * d);
            EXPECT_TRUE(f.Contains(corner)) << "cascade ending " << c.splitFar << " corner at " << d;
          }
        }
      }
      // The next slice starts where this one ends, so a gap between two cascades would leave
      // corners uncovered.
      nearDist = c.splitFar;
    }
    if (count == 2) {
      // Both tiles have the same resolution, so the nearer, smaller slice must get the finer
      // texels.
      EXPECT_LT(cascades[0].texelWorldSize, cascades[1].texelWorldSize);
    }
  }
}

}  // namespace
}  // namespace engine
