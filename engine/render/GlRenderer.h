#pragma once
// Draws the render world with OpenGL ES 3.0 into the current context (the window host owns the
// window and context). One frame:
//   1. the main light's shadow map: one or two cascades in one atlas, casters culled per cascade;
//   2. the 3D image at the render size (window or set render resolution, times render scale),
//      into a multisampled target when MSAA is on: opaque meshes instanced by mesh and material,
//      the sky behind them, an optional copy of the opaque image, transparent meshes back to front,
//      particles;
//   3. the MSAA resolve at the render size (ES 3.0 cannot scale while resolving), then a linear
//      stretch onto the window, where the interface later draws at full size.
// Settings are read from the current RenderPipelineAsset at every frame.
//
// Construct only with a current GL ES 3 context; nothing else in the engine touches GL.

#include "engine/render/RenderStats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False (and a log line) when the shaders do not build; Render then draws nothing.
  bool Ok() const;
  // Draws a frame into the window framebuffer of this size in pixels.
  void Render(int windowWidth, int windowHeight);
  const RenderStats& Stats() const;
  // Blocks until the GPU has finished the frames given so far (benchmarks time whole frames).
  void Finish();
  // "OpenGL ES 3.2 Mesa ... on llvmpipe ..." for the log.
  std::string DriverName() const;

  // The last frame as shown in the window, RGBA rows top first; false before the first frame.
  bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  // The window's back buffer as it is now (the 3D frame and whatever was drawn over it, such as
  // the interface), top row first. Call before the swap.
  static void ReadWindow(std::vector<uint8_t>& rgba, int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top first) as a PNG; false with a log line naming the file on failure.
bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
