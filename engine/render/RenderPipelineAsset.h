#pragma once
// One rung of the render-quality ladder: shadow-map size, MSAA, shadow cascades and distance,
// render scale and whether transparent passes get a copy of the opaque image. The quality
// service keeps several, configures one and makes it current (QualitySettings); the renderer reads
// the current one at the start of every frame, so any change shows on the next frame.
//
// Stored as ".pipeline.json" files (the fields below as keys) or made in code.

#include "engine/assets/Asset.h"
#include "engine/core/Json.h"

#include <memory>
#include <string>

namespace engine {

class RenderPipelineAsset final : public Asset {
 public:
  std::string TypeName() const override { return "RenderPipelineAsset"; }

  // Side of the main light's square shadow map in texels (the renderer limits it to 256..8192);
  // 0 turns shadows off.
  int mainLightShadowmapResolution = 2048;
  // 1 (or 0) is no multisampling; 2 and 4 are honoured as far as the GPU allows.
  int msaaSampleCount = 1;
  // 1 or 2.
  int shadowCascadeCount = 1;
  // Metres from the camera that shadows reach.
  float shadowDistance = 50.0f;
  // The 3D image is drawn at this fraction of the render resolution, then stretched (0.1..2).
  float renderScale = 1.0f;
  bool supportsCameraOpaqueTexture = false;

  template <class V>
  void Reflect(V& v) {
    v("mainLightShadowmapResolution", mainLightShadowmapResolution);
    v("msaaSampleCount", msaaSampleCount);
    v("shadowCascadeCount", shadowCascadeCount);
    v("shadowDistance", shadowDistance);
    v("renderScale", renderScale);
    v("supportsCameraOpaqueTexture", supportsCameraOpaqueTexture);
  }

  static void RegisterLoader();
};

// The quality state the renderer follows.
class QualitySettings {
 public:
  // Never null: without a pipeline set, a default one (2048 shadows, no MSAA, one cascade).
  static std::shared_ptr<RenderPipelineAsset> RenderPipeline();
  static void SetRenderPipeline(std::shared_ptr<RenderPipelineAsset> asset);

  // The size the 3D image is rendered at before the render scale applies; 0x0 (the default)
  // follows the window. The window keeps its size: the image is stretched to fill it.
  static void SetRenderResolution(int width, int height);
  static int RenderWidth();
  static int RenderHeight();
};

}  // namespace engine
