#pragma once
// Fades and disables a whole subtree: its alpha multiplies into every graphic below it,
// `interactable` false makes the selectables below it ignore input and `blocksRaycasts` false
// lets pointers pass through its graphics.

#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
 public:
  std::string TypeName() const override { return "CanvasGroup"; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // A group that ignores the groups above it.
  bool ignoreParentGroups = false;

  template <class V>
  void Reflect(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

// Whether the groups above `go` (itself included) allow interaction.
bool GroupsAllowInteraction(const class GameObject* go);

}  // namespace engine::ui
