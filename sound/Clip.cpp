/*
 * Polls one asynchronous load until it finishes and settles it as either an audio clip or a
 * stored, logged failure, while a count of holders is kept beside it. Unload drops the asset and
 * any pending request.
 */
#include "sound/Clip.h"

#include "engine/core/Log.h"

namespace Dovra {

Clip::Clip(std::string name, std::shared_ptr<engine::LoadRequest> loadRequest, bool useNativeAudio)
    : name_(std::move(name)), loadRequest_(std::move(loadRequest)), useNativeAudio_(useNativeAudio) {}

void Clip::Release() {
  // A release without a reference would let a clip in use be unloaded later.
  if (referenceCount_ > 0) --referenceCount_;
}

void Clip::ManualUpdate() {
  // A settled clip returns here, so a failure is logged once and not every frame.
  if (!Loading() || !loadRequest_ || !loadRequest_->IsDone()) return;
  auto asset = loadRequest_->GetAsset();
  loadRequest_.reset();
  if (!asset) {
    exception_ = "can't load asset name=" + name_;
  } else if (auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset)) {
    audioClip_ = std::move(clip);
    return;
  } else {
    exception_ = "the asset is not AudioClip type=" + asset->TypeName();
  }
  engine::Log::Exception(*exception_);
}

void Clip::Unload() {
  loadRequest_.reset();
  audioClip_.reset();
}

}  // namespace Dovra
