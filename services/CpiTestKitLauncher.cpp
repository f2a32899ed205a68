/*
 * Makes the kit only when the scene holds none, counting an inactive one as present; a template
 * that fails to load is logged and the scene stays as it was.
 */
#include "services/CpiTestKitLauncher.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "services/CpiTestKit.h"

namespace Dovra::HyperCasual {

void CpiTestKitLauncher::Start() {
  engine::Scene* s = scene();
  if (!s || s->FindObjectOfType<CpiTestKit>(/*includeInactive=*/true)) return;
  auto kit = engine::Assets::Load<engine::Template>(kTemplatePath);
  if (!kit) {
    engine::Log::Error("CpiTestKitLauncher: no kit template at {}; analytics and attribution do not start", kTemplatePath);
    return;
  }
  kit->Instantiate(*s);
}

}  // namespace Dovra::HyperCasual
