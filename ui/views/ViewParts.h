#pragma once
// Small helpers the views share for the parts their templates wire (any of which a faulty
// template may leave out: a missing part is skipped, never a crash).

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ExtensionUtilities.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace views {

template <class T>
void SetActive(const engine::Ref<T>& part, bool active) {
  if (!part) return;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    part->SetActive(active);
  else
    part->gameObject()->SetActive(active);
}

template <class T>
bool ActiveInHierarchy(const engine::Ref<T>& part) {
  if (!part) return false;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    return part->ActiveInHierarchy();
  else
    return part->gameObject()->ActiveInHierarchy();
}

inline void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// The world position of an element's pivot with its layout brought up to date (screen pixels
// under a screen-space canvas).
inline engine::Vector3 WorldPosition(engine::Component* c) {
  if (auto* rt = engine::ui::RectTransform::Of(c->gameObject())) rt->SyncTransform();
  return c->transform()->Position();
}

// Makes `onClick` the button's only listener. Widgets that live across levels are started again
// at every level, and adding would multiply the calls with each one.
inline void ReplaceClickListener(const engine::Ref<engine::ui::Button>& button, std::function<void()> onClick) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(onClick));
}

// Removes every child (at the end of the frame), hidden at once so that the frame still drawn
// before then does not show the old children beside their replacements.
inline void ClearChildren(engine::Transform* parent) {
  if (!parent) return;
  for (int i = 0; i < parent->ChildCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
  ExtensionUtilities::DestroyAllChildren(parent);
}

// The first steps of a skin list's update: a latched close destroys the list (true: nothing more
// this frame); otherwise every element turns its latched clicks into its request.
template <class Element>
bool CloseOrUpdateElements(engine::Component& list, bool& closeClicked,
                           const std::vector<engine::Ref<Element>>& elements, float deltaTime) {
  if (std::exchange(closeClicked, false)) {
    list.scene()->Destroy(list.gameObject());
    return true;
  }
  for (const auto& e : elements)
    if (e) e->ManualUpdate(deltaTime);
  return false;
}

}  // namespace views
