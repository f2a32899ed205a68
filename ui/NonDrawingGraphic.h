#pragma once
// An invisible hit area: hit by pointer raycasts like any graphic, but it adds nothing to the
// draw list and ignores requests to rebuild.

#include "engine/ui/Graphic.h"

class NonDrawingGraphic : public engine::ui::Graphic {
 public:
  std::string TypeName() const override { return "NonDrawingGraphic"; }
  void PopulateMesh(engine::ui::MeshBuilder& mesh, float) override { mesh.Clear(); }
  void SetVerticesDirty() override {}
  void SetMaterialDirty() override {}

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
  }
};
