#pragma once
// The base of everything a canvas draws and the graphic raycaster hits: a colour, a material,
// a raycast-target flag and a mesh built in its rect's local space. The canvas rebuilds meshes
// when it builds its draw list; SetVerticesDirty/SetMaterialDirty tell caching graphics (texts)
// that their inputs changed.

#include "engine/scene/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMaterial.h"

#include <memory>

namespace engine::ui {

class Canvas;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Shared material (null: the default one). MaterialInstance() gives this graphic its own copy.
  std::shared_ptr<UiMaterial> material;

  RectTransform* rectTransform() const;
  // The root canvas this graphic is drawn by, or null.
  Canvas* canvas() const;

  const UiMaterial* materialForRendering() const;
  // This graphic's own copy of its material, made on first use: changing it changes only this graphic.
  UiMaterial& MaterialInstance();
  bool HasMaterialInstance() const { return instance_ != nullptr; }

  // Colour multiplied into the vertices by transitions (button tints), apart from `color`.
  Color tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  virtual const Bitmap* mainTexture() const { return Bitmap::White().get(); }
  // Fills `mesh` in local rect space. `pixelsPerUnit` is the canvas scale (for sharp text).
  virtual void PopulateMesh(MeshBuilder& mesh, float pixelsPerUnit);
  // Whether a hit at this screen point counts (after the rect test); images may refine it.
  virtual bool RaycastLocal(Vector2 localPoint) const;
  virtual void SetVerticesDirty() { ++dirtyCount_; }
  virtual void SetMaterialDirty() { ++dirtyCount_; }
  // Grows with every rebuild request; graphics that cache their mesh compare it.
  uint64_t DirtyCount() const { return dirtyCount_; }

  // Draw order within its canvas (0 first), set by the canvas each layout pass.
  int depth() const { return depth_; }

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("material", material);
  }

 protected:
  uint64_t dirtyCount_ = 0;

 private:
  friend class Canvas;
  std::shared_ptr<UiMaterial> instance_;
  Color tint_{1, 1, 1, 1};
  int depth_ = -1;
};

Color Multiply(const Color& a, const Color& b);

}  // namespace engine::ui
