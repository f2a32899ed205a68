#pragma once
// What the last frame cost the GPU side, for benchmarks, the frame-time overlay and tests.

namespace engine {

struct RenderStats {
  int drawCalls = 0;         // every draw call of the frame (shadows, sky, meshes, particles)
  int shadowDrawCalls = 0;   // of which in the shadow pass
  int batches = 0;           // instanced mesh draws in the main pass
  int visibleRenderers = 0;  // mesh renderers inside the camera's view
  int culledRenderers = 0;   // mesh renderers skipped by frustum culling
  int triangles = 0;         // main pass
  int particles = 0;
  int renderWidth = 0, renderHeight = 0;  // size of the 3D image before it is stretched
  int msaaSamples = 0;                    // samples the GPU gave (0: none)
  int shadowCascades = 0;                 // 0 when no shadows were drawn
};

}  // namespace engine
