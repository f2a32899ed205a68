/*
 * Holds the render quality state for the whole process, a current pipeline and a requested
 * resolution, behind one mutex. Getters return copies made under the lock; the pipeline comes as a
 * shared pointer, so a caller's asset survives a later swap. The lock guards that pointer, not the
 * asset's fields.
 */
#include "engine/render/RenderPipelineAsset.h"

#include "engine/assets/Assets.h"
#include "engine/platform/FileSystem.h"

#include <mutex>

namespace engine {

namespace {
std::mutex mutex;
std::shared_ptr<RenderPipelineAsset> current;
int renderWidth = 0, renderHeight = 0;
}  // namespace

void RenderPipelineAsset::RegisterLoader() {
  Assets::RegisterLoader(".pipeline.json",
                         [](const std::string& file, const std::string&, std::string& error) -> std::shared_ptr<Asset> {
                           std::string text;
                           if (!FileSystem::ReadText(file, text)) {
                             error = "cannot read the file";
                             return nullptr;
                           }
                           auto asset = std::make_shared<RenderPipelineAsset>();
                           if (!json::FromJson(text, *asset, &error)) return nullptr;
                           return asset;
                         });
}

std::shared_ptr<RenderPipelineAsset> QualitySettings::RenderPipeline() {
  std::lock_guard lock(mutex);
  // Made on first use and kept, so later callers share the same default. Setting a null pipeline
  // leads back here and yields a fresh one.
  if (!current) current = std::make_shared<RenderPipelineAsset>();
  return current;
}

void QualitySettings::SetRenderPipeline(std::shared_ptr<RenderPipelineAsset> asset) {
  std::lock_guard lock(mutex);
  current = std::move(asset);
}

void QualitySettings::SetRenderResolution(int width, int height) {
  std::lock_guard lock(mutex);
  // One non-positive side clears both: 1280x0 is stored as 0x0, so the size is never half set.
  renderWidth = width > 0 && height > 0 ? width : 0;
  renderHeight = width > 0 && height > 0 ? height : 0;
}

int QualitySettings::RenderWidth() {
  std::lock_guard lock(mutex);
  return renderWidth;
}

int QualitySettings::RenderHeight() {
  std::lock_guard lock(mutex);
  return renderHeight;
}

}  // namespace engine
