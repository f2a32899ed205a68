#include "engine/render/ShadowCascades.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

std::vector<ShadowCascade> FitShadowCascades(const ShadowFitInput& in) {
  std::vector<ShadowCascade> out;
  int count = math::Clamp(in.cascadeCount, 1, 2);
  float farDist = std::max(in.nearClip + 0.01f, in.shadowDistance);
  // Two cascades split at a quarter of the distance (as a mix of linear and logarithmic splits).
  float splits[3] = {in.nearClip, count == 2 ? farDist * 0.25f : farDist, farDist};
  Vector3 light = Normalize(in.lightDirection);
  if (light == Vector3(0.0f)) light = Vector3(0, -1, 0);
  Vector3 up = std::fabs(light.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  float tanY = std::tan(in.fovDegrees * 0.5f * math::kDeg2Rad);
  float tanX = tanY * in.aspect;
  Vector3 forward = in.cameraRotation * kForward;
  for (int c = 0; c < count; ++c) {
    float n = splits[c], f = splits[c + 1];
    // Bounding sphere of the slice: centred on the view axis where it is tightest.
    float k2 = tanX * tanX + tanY * tanY;
    float centerDist = std::min(f, (n + f) * 0.5f * (1 + k2));
    Vector3 farCorner(tanX * f, tanY * f, f - centerDist);
    Vector3 nearCorner(tanX * n, tanY * n, n - centerDist);
    float radius = std::max(glm::length(farCorner), glm::length(nearCorner));
    radius = std::ceil(radius * 16.0f) / 16.0f;  // steady size against float noise
    Vector3 center = in.cameraPosition + forward * centerDist;

    float texel = 2 * radius / std::max(1, in.tileResolution);
    // Light space without translation, to snap the centre to the texel grid.
    Matrix4x4 lightRot = glm::lookAtRH(Vector3(0.0f), light, up);
    Vector3 ls = Vector3(lightRot * Vector4(center, 1));
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    Vector3 snapped = Vector3(glm::inverse(lightRot) * Vector4(ls, 1));

    Vector3 eye = snapped - light * (radius + in.casterReach);
    Matrix4x4 view = glm::lookAtRH(eye, snapped, up);
    Matrix4x4 proj = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, 2 * radius + in.casterReach);
    out.push_back({proj * view, f, texel});
  }
  return out;
}

}  // namespace engine
