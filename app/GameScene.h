#pragma once
// What the host puts into the scene: every component type the templates may name, and the game's
// main scene (the game controller, the system service, the CPI kit and their helpers).

#include "app/Options.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

// Registers the component types of every module with the registry.
void RegisterAllTypes();

// Instantiates "Scenes/Main" and hands the command line's A/B overrides to its game controller.
// Null (and an error logged) when the scene template is missing or malformed.
engine::GameObject* BuildGameScene(engine::Scene& scene, const AppOptions& options);
