#pragma once
// Marks an object whose touch breaks a body part of the man (a fall into the sea, a blade). The
// body part reads the effect to show where it broke; the marker has no behaviour of its own.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"

#include <memory>

class DestroyerObject : public engine::Component {
 public:
  // 破壊時にラグドールに発生するエフェクトのtemplate
  std::shared_ptr<engine::Template> destroyedEffectTemplate;

  template <class V>
  void Reflect(V& v) {
    v("destroyedEffectTemplate", destroyedEffectTemplate);
  }

  const std::shared_ptr<engine::Template>& DestroyedEffectTemplate() const { return destroyedEffectTemplate; }
};
