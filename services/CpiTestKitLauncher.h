#pragma once
// Placed in the game's scene: at its first frame it makes the CPI kit from its template when the
// scene holds none yet. The engine keeps one scene for the whole run (levels load into it), so the
// kit lives until the application ends without further care.

#include "engine/scene/Component.h"

namespace Dovra::HyperCasual {

class CpiTestKitLauncher : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Dovra/HyperCasual/Prefabs/CpiKit";

  template <class V>
  void Reflect(V&) {}

  void Start() override;
};

}  // namespace Dovra::HyperCasual
