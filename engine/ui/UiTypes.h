#pragma once
// Registration of the UI component types with the template system, and the frame hook that runs
// the event system.

namespace engine {
class ComponentRegistry;
class FrameLoop;
}  // namespace engine

namespace engine::ui {

void RegisterUiTypes(ComponentRegistry& registry);
// Runs EventSystem::TickCurrent in the frame loop's UI-events stage; returns the hook id.
// Also registers the sprite-atlas loader.
int InstallUi(FrameLoop& loop);

}  // namespace engine::ui
