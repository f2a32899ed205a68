/*
 * Turns a camera's pose and lens fields into matrices, and converts points between the world and
 * the screen with them. Both conversions multiply projection by view at the current screen's
 * aspect, so they agree with a picture drawn at that aspect. Enabling a camera adds it to the
 * render world's list, which Main searches.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Application.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Matrix4x4 Camera::ViewMatrix() const {
  // The pose is built with scale one, so the object's own scale never distorts the view.
  Matrix4x4 pose = TRS(transform()->Position(), transform()->Rotation(), Vector3(1.0f));
  return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  float nearZ = std::max(1e-4f, nearClipPlane);
  // Keeps far beyond near, since equal planes would divide by zero in the projection: a near of
  // 0.3 forces far to at least 0.3003.
  float farZ = std::max(nearZ * 1.001f, farClipPlane);
  return glm::perspective(math::Clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad, aspect > 0 ? aspect : 1.0f, nearZ,
                          farZ);
}

std::shared_ptr<Material> Camera::EffectiveSky() const {
  static const std::shared_ptr<Material> fallback = Material::DefaultSky();
  return skyMaterial ? skyMaterial : fallback;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  ScreenInfo s = Application::Screen();
  Vector4 clip = ProjectionMatrix(static_cast<float>(s.width) / s.height) * ViewMatrix() * Vector4(world, 1.0f);
  float distance = Dot(world - transform()->Position(), transform()->Forward());
  // A point level with the camera has no projection. Behind it w is negative and x and y come out
  // mirrored; the negative z of the result tells.
  if (clip.w == 0) return {0, 0, distance};
  Vector3 ndc = Vector3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * s.width, (ndc.y * 0.5f + 0.5f) * s.height, distance};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  ScreenInfo s = Application::Screen();
  Matrix4x4 inv = glm::inverse(ProjectionMatrix(static_cast<float>(s.width) / s.height) * ViewMatrix());
  Vector2 ndc(screen.x / s.width * 2 - 1, screen.y / s.height * 2 - 1);
  Vector4 nearP = inv * Vector4(ndc, -1, 1), farP = inv * Vector4(ndc, 1, 1);
  Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
  return {a, Normalize(b - a)};
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : RenderWorld::Cameras()) {
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    // Strictly less, so the earlier camera wins when depths tie.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

void Camera::OnEnable() { RenderWorld::Add(this); }
void Camera::OnDisable() { RenderWorld::Remove(this); }

}  // namespace engine
