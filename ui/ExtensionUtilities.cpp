/*
 * Marks a transform's children for destruction; a null transform is ignored.
 */
#include "ui/ExtensionUtilities.h"

#include "engine/scene/Scene.h"

void ExtensionUtilities::DestroyAllChildren(engine::Transform* t) {
  if (!t) return;
  for (int i = t->ChildCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
}
