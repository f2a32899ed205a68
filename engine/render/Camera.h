#pragma once
// A perspective camera at its object's position, looking along the object's forward (z) axis.
// It clears to its sky (a gradient material) or to a solid colour, then the scene is drawn.
//
// The world is left-handed (x right, y up, z forward); the view matrix flips z so that GL's
// right-handed clip space sees the camera looking down its -z, and windings stay as authored.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0, 0, 1};
};

class Camera final : public Component {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2 };
  std::string TypeName() const override { return "Camera"; }

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f};  // sRGB; the clear colour without a sky
  // Null draws the default gradient sky.
  std::shared_ptr<Material> skyMaterial;
  // Cameras draw in increasing depth; the renderer draws the first (lowest) one.
  float depth = 0;

  Matrix4x4 ViewMatrix() const;
  Matrix4x4 ProjectionMatrix(float aspect) const;
  // The sky material in use (the default sky when none is set).
  std::shared_ptr<Material> EffectiveSky() const;

  // Screen points are in pixels with y from the bottom of the screen (the window size of
  // Application::Screen()); z of a screen point is the distance along the camera's forward.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Ray ScreenPointToRay(const Vector2& screen) const;

  // The enabled camera tagged "MainCamera", else the enabled camera of lowest depth; or null.
  static Camera* Main();

  template <class V>
  void Reflect(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("skyMaterial", skyMaterial);
    v("depth", depth);
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
