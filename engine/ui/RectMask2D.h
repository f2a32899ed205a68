#pragma once
// Clips the graphics below it to its rectangle, for drawing and for pointer hits (the viewport
// of a scroll view). Masks nest: a graphic is clipped to the intersection of all of them.

#include "engine/scene/Component.h"

namespace engine::ui {

class RectMask2D final : public Component {
 public:
  std::string TypeName() const override { return "RectMask2D"; }
  template <class V>
  void Reflect(V&) {}
};

}  // namespace engine::ui
