#pragma once
// Fitting the directional light's shadow cameras to the view: the camera's view volume up to the
// shadow distance is cut into one or two slices (the near one smaller, so near shadows get more
// texels), and each slice gets an orthographic light camera around its bounding sphere. A sphere
// keeps the fit the same size whatever way the camera turns, and snapping its centre to whole
// texels keeps shadow edges from crawling as the camera moves.

#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct ShadowCascade {
  Matrix4x4 viewProjection{1.0f};  // world to the cascade's clip space
  float splitFar = 0;              // view distance where this cascade ends
  float texelWorldSize = 0;        // metres per shadow-map texel
};

struct ShadowFitInput {
  Vector3 cameraPosition{0.0f};
  Quaternion cameraRotation{1, 0, 0, 0};
  float fovDegrees = 60;
  float aspect = 1;
  float nearClip = 0.3f;
  float shadowDistance = 50;
  int cascadeCount = 1;
  int tileResolution = 1024;  // texels per side of one cascade's tile
  Vector3 lightDirection{0, -1, 0};
  float casterReach = 100;  // how far behind a slice (towards the light) casters are kept
};

std::vector<ShadowCascade> FitShadowCascades(const ShadowFitInput& in);

}  // namespace engine
