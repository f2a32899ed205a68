/*
 * Fills the component registry, then builds the main scene from its template and passes the
 * command line's choices to the components found in it. RegisterAllTypes has to run before
 * BuildGameScene, because the template's components are looked up by the registered types.
 */
#include "app/GameScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "course/CourseTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiTypes.h"
#include "game/Main.h"
#include "ghost/GhostTypes.h"
#include "input/InputTypes.h"
#include "player/PlayerTypes.h"
#include "services/AbTests.h"
#include "services/AnalyticsTypes.h"
#include "services/SystemService.h"
#include "sound/SoundManager.h"
#include "ui/JetflightUiTypes.h"
#include "ui/views/ViewTypes.h"

// A module that adds component types needs its registration call here, or templates naming them
// cannot be built.
void RegisterAllTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  engine::RegisterAudioTypes(r);
  engine::RegisterRenderTypes(r);
  engine::RegisterPhysicsTypes(r);
  engine::ui::RegisterUiTypes(r);
  RegisterJetflightUiTypes(r);
  RegisterViewTypes(r);
  RegisterJetflightInputTypes(r);
  Dovra::RegisterSoundTypes(r);
  Dovra::HyperCasual::RegisterAnalyticsTypes(r);
  Dovra::HyperCasual::RegisterServiceTypes(r);
  RegisterCourseTypes(r);
  RegisterGameTypes(r);
  RegisterPlayerTypes(r);
  RegisterGhostTypes(r);
}

// The returned root is null only when the template fails to load or instantiate. A missing
// controller or service is no failure: its options are just not applied.
engine::GameObject* BuildGameScene(engine::Scene& scene, const AppOptions& options) {
  auto scene_template = engine::Assets::Load<engine::Template>("Scenes/Main");
  if (!scene_template) {
    engine::Log::Error("the game's main scene \"Scenes/Main\" could not be loaded; nothing to play");
    return nullptr;
  }
  engine::GameObject* root = scene_template->Instantiate(scene);
  if (!root) return nullptr;
  if (auto* main = root->GetComponentInChildren<Main>(true)) {
    std::vector<std::pair<std::string, std::string>> overrides;
    for (const auto& text : options.abOverrides) {
      std::string prefix, value;
      // Text that does not parse is left out, and the remaining overrides still apply.
      if (AbTests::ParseOverride(text, prefix, value)) overrides.emplace_back(prefix, value);
    }
    main->SetAbTestOverrides(std::move(overrides));
    main->SetStartInLongSequence(options.longSequence);
    // The skin, quality rung and password are optional; when one is not given its setter is not
    // called, so the component keeps its own value.
    if (options.skin) main->SetForcedSkin(*options.skin);
  }
  if (auto* service = root->GetComponentInChildren<Dovra::HyperCasual::SystemService>(true);
      service && options.qualityRung)
    service->PinQualityRung(*options.qualityRung);
  if (auto* command = root->GetComponentInChildren<Dovra::HiddenCommand>(true); command && options.debugPassword)
    command->SetPassword(*options.debugPassword);
  return root;
}
