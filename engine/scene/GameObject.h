/*
 * Defines the object that owns its components and answers typed searches over itself, its children
 * and its parents. Searches test components with dynamic_cast and move between objects through
 * their Transforms. Unless inactive objects are asked for, they go by activeInHierarchy_, which
 * the active-state code keeps up to date. The Component search templates at the end forward to the
 * ones here.
 */
#pragma once
// An object in the scene: a name, a tag, a layer, an active flag, a Transform and components.
// Objects are created and owned by a Scene.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Changes this object's own flag only; under an inactive parent the object stays inactive until
  // the parent is activated.
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  // Constructs the component before it is attached, so its constructor has no gameObject() yet.
  // The returned pointer is not owning.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds a component made elsewhere (the template loader's factories).
  Component* Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    // The first match in order of attachment wins. The cast also matches derived types, so asking
    // for Component itself returns the Transform, which is first in the list.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Cutting off the whole branch loses nothing, as everything below an inactive object is
    // inactive in the hierarchy too.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    // One vector is passed down the recursion, so results are in depth-first order with this
    // object's own components first.
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then up the parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (Transform* t = transform_; t; t = t->Parent()) {
      GameObject* go = t->gameObject();
      // Skips to the parent instead of giving up: an inactive object can still have an active
      // ancestor. With the object inactive and its parent active, the search starts in effect at
      // the parent.
      if (!includeInactive && !go->activeInHierarchy_) continue;
      if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    // Nearest object first, and within one object in order of attachment.
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->Parent()) {
      GameObject* go = t->gameObject();
      if (!includeInactive && !go->activeInHierarchy_) continue;
      for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  // Recursive half of GetComponentsInChildren; it appends and does not clear the vector.
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_->Children()) child->gameObject()->CollectInChildren(out, includeInactive);
  }
  void OnParentChanged();
  // Recomputes activeInHierarchy_ from activeSelf_ and the parent, so the parent's value must be
  // current first.
  void RefreshActiveInHierarchy();
  void RemoveComponent(Component* c);

  // Not owned; used without a null check when components are attached, woken or put to sleep.
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // True only when activeSelf_ and the parent's activeInHierarchy_ are both true; a root has just
  // its own flag to meet.
  bool activeInHierarchy_ = true;
  // Points at the first entry of components_, which owns it.
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t objectIndex_ = 0;
  bool destroying_ = false;
};

// Defined here and not in Component.h, because the body needs the complete GameObject. Code that
// uses these templates must include this header.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
