#pragma once
// Small helpers the views share for the parts their templates wire (any of which a faulty
// template may leave out: a missing part is skipped, never a crash).

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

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

}  // namespace views
