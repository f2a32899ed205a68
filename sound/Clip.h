#pragma once
// A sound clip known to the ClipManager by name: loading, loaded or failed, with the number of
// channels that hold it. The manager ranks clips in a recency list; ListNode is the clip's place
// there, so moving it to the front costs nothing.

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"

#include <list>
#include <memory>
#include <optional>
#include <string>

namespace Dovra {

class Clip {
 public:
  Clip(std::string name, std::shared_ptr<engine::LoadRequest> loadRequest, bool useNativeAudio);

  const std::string& Name() const { return name_; }
  // Why loading failed; empty while loading or once loaded.
  const std::optional<std::string>& Exception() const { return exception_; }
  const std::shared_ptr<engine::AudioClip>& AudioClip() const { return audioClip_; }
  bool Loading() const { return !audioClip_ && !exception_; }
  bool Referenced() const { return referenceCount_ > 0; }
  int32_t ReferenceCount() const { return referenceCount_; }
  // Seconds; 0 while not loaded.
  float Length() const { return audioClip_ ? audioClip_->Length() : 0.0f; }
  bool UseNativeAudio() const { return useNativeAudio_; }

  void Refer() { ++referenceCount_; }
  void Release();

  // Takes the result of a finished load; logs a missing or wrong-kind asset. ClipManager calls it.
  void ManualUpdate();
  // Lets go of the loaded asset (and of a load still pending).
  void Unload();

  std::list<Clip*>::iterator ListNode;

 private:
  std::string name_;
  std::shared_ptr<engine::LoadRequest> loadRequest_;
  std::shared_ptr<engine::AudioClip> audioClip_;
  std::optional<std::string> exception_;
  int32_t referenceCount_ = 0;
  bool useNativeAudio_;
};

}  // namespace Dovra
