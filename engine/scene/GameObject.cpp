/*
 * Keeps an object's components and its active state. Attach takes ownership and registers the
 * component with the scene. SetActive and a change of parent both lead to
 * RefreshActiveInHierarchy, which wakes or sleeps the components and then walks down the children.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  // The Transform is the first component and does not go through Attach, so it is not registered
  // here; being first, it is also destroyed last.
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go before the object, newest first, while their object still answers.
  while (!components_.empty()) components_.pop_back();
}

// Out-of-range layers are clamped: 40 becomes 31 and -1 becomes 0.
void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, Layers::kCount - 1); }

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  scene_->Register(raw);
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_->Parent();
  bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // If the combined state is unchanged, the children's state cannot change either, so the walk
  // stops here.
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks and the children, which read it.
  activeInHierarchy_ = now;
  // Copies: a callback may add components or children.
  std::vector<Ref<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || c == transform_) continue;
    if (now) {
      scene_->Wake(c);
    } else {
      scene_->Sleep(c);
      // Sleep alone is not enough: routines outlast a disabled component but not a deactivated
      // object.
      c->StopAllRoutines();
    }
  }
  std::vector<Ref<Transform>> children(transform_->Children().begin(), transform_->Children().end());
  for (auto& child : children)
    if (child) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
  RefreshActiveInHierarchy();
  std::vector<Ref<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& c : comps)
    if (c) c->OnTransformParentChanged();
}

void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
