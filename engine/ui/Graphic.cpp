/*
 * Supplies what a graphic gets when it overrides nothing: a quad over its whole rect in `color`
 * times tint, the default material, and a hit wherever the rect test passes.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

const UiMaterial* Graphic::materialForRendering() const {
  if (instance_) return instance_.get();
  if (material) return material.get();
  return UiMaterial::Default().get();
}

// Once the copy exists materialForRendering() prefers it, so assigning `material` later no longer
// changes what is drawn.
UiMaterial& Graphic::MaterialInstance() {
  if (!instance_) {
    instance_ = (material ? material : UiMaterial::Default())->Clone();
    SetMaterialDirty();
  }
  return *instance_;
}

void Graphic::PopulateMesh(MeshBuilder& mesh, float) {
  mesh.AddQuad(rectTransform()->rect(), {0, 0}, {1, 1}, Multiply(color, tint_));
}

bool Graphic::RaycastLocal(Vector2) const { return true; }

}  // namespace engine::ui
