/*
 * Start only launches the routine; both switches and the wait between them happen in Run, on one
 * pair of component references.
 */
#include "course/DelayedAppearance.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

void DelayedAppearance::Start() { StartRoutine(Run()); }

engine::Routine DelayedAppearance::Run() {
  engine::Ref<engine::MeshRenderer> renderer = GetComponent<engine::MeshRenderer>();
  engine::Ref<engine::Collider> collider = GetComponent<engine::Collider>();
  if (renderer) renderer->SetEnabled(false);
  if (collider) collider->SetEnabled(false);
  // The references are tested again after the wait, as either may have become empty meanwhile.
  co_await engine::WaitForSeconds(delay);
  if (renderer) renderer->SetEnabled(true);
  if (collider) collider->SetEnabled(true);
}
