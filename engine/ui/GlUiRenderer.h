#pragma once
// Draws UI draw lists with OpenGL ES 3.0 into the current framebuffer, over the 3D image: the
// window host calls it after GlRenderer::Render and before presenting. Textures are uploaded on
// first use and again when their version grows (font atlases gain glyphs); copies unused for a
// few hundred frames are dropped. Each batch is one draw call, scissored to its clip rect.
//
// Shaders: "UI/Default" (texture times vertex colour; alpha textures are coverage) with the
// material's float properties as uniforms of the same name ("_GrayScale" blends to grey).
// Construct only with a current GL ES 3 context; only this file of the UI talks to GL.

#include "engine/ui/DrawList.h"

#include <memory>

namespace engine::ui {

class GlUiRenderer final : public DrawListTarget {
 public:
  GlUiRenderer();
  ~GlUiRenderer() override;
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // False (and a log line) when the shader does not build; Draw then draws nothing.
  bool Ok() const;
  // Draws into the bound framebuffer, whose size is the list's screen size.
  void Draw(const DrawList& list) override;
  int DrawCallsLastFrame() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
