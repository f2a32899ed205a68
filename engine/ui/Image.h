#pragma once
// A sprite (or a plain colour without one) in a rect: stretched (Simple), with fixed borders
// (Sliced, for buttons and panels) or cut by fillAmount (Filled, for gauges).

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
  enum class FillMethod { Horizontal = 0, Vertical = 1 };

  std::string TypeName() const override { return "Image"; }

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0 fills from the left (or bottom), 1 from the right (or top).
  int fillOrigin = 0;
  float fillAmount = 1;
  // Sliced borders are sprite pixels times this, in layout units.
  float pixelsPerUnitMultiplier = 1;

  const Bitmap* mainTexture() const override;
  void PopulateMesh(MeshBuilder& mesh, float pixelsPerUnit) override;
  // The sprite's size in pixels, as the rect's size.
  void SetNativeSize();

  float preferredWidth() const override { return sprite ? sprite->rect().width : 0; }
  float preferredHeight() const override { return sprite ? sprite->rect().height : 0; }

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    v("type", type);
    v("preserveAspect", preserveAspect);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  }

 private:
  void AddSliced(MeshBuilder& mesh, const Rect& r, const Color& c) const;
};

}  // namespace engine::ui
