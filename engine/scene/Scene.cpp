/*
 * Creates objects, wakes their components, runs the frame passes over them and takes them apart
 * again. New components wait in added_ until MergeAdded puts them in order_, sorted by execution
 * order; RunPass then walks index lists into order_. Destroy queues an object or component, and
 * EndOfFrame hands the queue to DestroyImmediate, which runs the callbacks before freeing. Because
 * callbacks may destroy things in the middle of a walk, removal leaves null slots while passDepth_
 * is above zero, and Compact closes the gaps afterwards.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
Scene* gActive = nullptr;
}

Scene::Scene() {
  // The first scene built becomes the active one; a later one takes over through SetActive, or by
  // being built when none is active.
  if (!gActive) gActive = this;
}

Scene::~Scene() {
  // Runs before gActive is reset, so OnDestroy callbacks can still reach this scene through
  // Active().
  Clear();
  if (gActive == this) gActive = nullptr;
}

Scene* Scene::Active() { return gActive; }
void Scene::SetActive(Scene* scene) { gActive = scene; }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto o = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = o.get();
  // Must be the size before the push: DestroyImmediate uses it to find the object's slot without a
  // search.
  raw->objectIndex_ = objects_.size();
  objects_.push_back(std::move(o));
  ++objectCount_;
  // Passing false keeps the local values, so the new object takes its pose from the parent.
  if (parent) raw->transform()->SetParent(parent, false);
  return raw;
}

void Scene::Register(Component* c) {
  if (dynamic_cast<Transform*>(c)) return;  // transforms have no callbacks
  // Joins the queue even when its object is inactive; RunPass skips it until Wake has set
  // enabledCalled_.
  added_.push_back(c);
  if (constructionDepth_ > 0) {
    toWake_.push_back(c);
    return;
  }
  if (c->gameObject()->ActiveInHierarchy()) Wake(c);
}

void Scene::EndConstruction() {
  // An End without a Begin is ignored. With two Begins open, the first End takes the depth from 2
  // to 1 and returns; the second wakes the components.
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  // Copied into Refs because an Awake may destroy a component further down the list, or begin a
  // construction that fills toWake_ again.
  std::vector<Ref<Component>> wake(toWake_.begin(), toWake_.end());
  toWake_.clear();
  for (auto& ref : wake)
    if (Component* c = ref.Get(); c && c->gameObject()->ActiveInHierarchy()) Wake(c);
}

void Scene::Wake(Component* c) {
  if (c->destroying_ || !c->gameObject()->ActiveInHierarchy()) return;
  // A component still queued by an open construction must not wake early, for example when its
  // object is activated before EndConstruction.
  if (constructionDepth_ > 0 && std::find(toWake_.begin(), toWake_.end(), c) != toWake_.end()) return;
  Ref<Component> alive(c);
  if (!c->awoken_) {
    // Set before the callback, so a Wake made from inside Awake does not call Awake a second time.
    c->awoken_ = true;
    c->Awake();
    if (!alive) return;
  }
  // Tested afresh because Awake may have disabled the component or deactivated its object.
  if (c->enabled_ && !c->enabledCalled_ && c->gameObject()->ActiveInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Scene::Sleep(Component* c) {
  if (!c->enabledCalled_) return;
  // OnDisable answers an earlier OnEnable. The flag is cleared first, so a Sleep from inside the
  // callback returns at once.
  c->enabledCalled_ = false;
  c->OnDisable();
}

void Scene::MergeAdded() {
  if (added_.empty()) return;
  bool sorted = true;
  for (Component* c : added_) {
    int order = c->ExecutionOrder();
    // Sorting is needed only when a newcomer belongs earlier: after a last order of 0, adding 10
    // keeps the list sorted, while adding -10 forces a sort.
    if (!order_.empty() && order_.back() && order_.back()->ExecutionOrder() > order) sorted = false;
    c->orderIndex_ = static_cast<int>(order_.size());
    order_.push_back(c);
  }
  added_.clear();
  // passMembers_ holds positions in order_, so it is stale once order_ grows or moves.
  passMembersDirty_ = true;
  if (!sorted) {
    Compact();
    // The stable sort keeps components of equal execution order in the order they were added.
    std::stable_sort(order_.begin(), order_.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->orderIndex_ = static_cast<int>(i);
  }
}

void Scene::Compact() {
  // A running pass holds indices into order_, so nothing may shift now; the outermost pass
  // compacts when it ends.
  if (passDepth_ > 0) {
    needsCompact_ = true;
    return;
  }
  std::erase(order_, nullptr);
  for (size_t i = 0; i < order_.size(); ++i) order_[i]->orderIndex_ = static_cast<int>(i);
  passMembersDirty_ = true;
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->objectIndex_ = i;
  needsCompact_ = false;
}

void Scene::FindPassMembers() {
  static constexpr Component::Callback kBits[3] = {Component::kFixedUpdateCallback, Component::kUpdateCallback,
                                                   Component::kLateUpdateCallback};
  for (int pass = 0; pass < 3; ++pass) {
    passMembers_[pass].clear();
    for (size_t i = 0; i < order_.size(); ++i)
      if (order_[i] && !(order_[i]->DoesNothingIn(kBits[pass]))) passMembers_[pass].push_back(static_cast<uint32_t>(i));
  }
  passMembersDirty_ = false;
  Component::callbacksChanged_ = false;
}

void Scene::RunPass(int pass, void (Component::*callback)()) {
  if (passDepth_ == 0) {
    MergeAdded();
    // Most components are driven by their owners and do nothing in the passes: visiting each of
    // them three times a frame cost more than the few that work.
    if (passMembersDirty_ || Component::callbacksChanged_) FindPassMembers();
  }
  ++passDepth_;
  // The list and the places in order_ stay as they are during the pass: order_ grows only at the
  // start of an outermost pass and is compacted only after one.
  for (uint32_t i : passMembers_[pass]) {
    Component* c = order_[i];
    // enabledCalled_ is false for components that are disabled, inactive or not yet woken, so this
    // one flag stands for all three.
    if (!c || !c->enabledCalled_) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      // Start may have removed or disabled the component. The slot is compared first because c may
      // already be freed and must not be read.
      if (order_[i] != c || !c->enabledCalled_) continue;
    }
    (c->*callback)();
  }
  --passDepth_;
  if (passDepth_ == 0 && needsCompact_) Compact();
}

void Scene::Unregister(Component* c) {
  // A component still waiting in added_ has no slot, so the slot must be seen to hold c before it
  // is cleared.
  if (c->orderIndex_ >= 0 && static_cast<size_t>(c->orderIndex_) < order_.size() && order_[c->orderIndex_] == c) {
    order_[c->orderIndex_] = nullptr;
    needsCompact_ = true;
  }
  c->orderIndex_ = -1;
  std::erase(added_, c);
  std::erase(toWake_, c);
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingDestroy_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("Destroy: a Transform cannot be removed from \"{}\"; destroy the object instead",
               component->name());
    return;
  }
  component->destroyPending_ = true;
  pendingDestroy_.emplace_back(component);
}

void Scene::DestroyTree(GameObject* o) {
  // Callbacks first, deepest children first, while everything still answers.
  o->destroying_ = true;
  // Held as Refs, since a child's OnDestroy may destroy its siblings or change the list of
  // children.
  std::vector<Ref<Transform>> children(o->transform()->Children().begin(), o->transform()->Children().end());
  for (auto& child : children)
    if (child && !child->gameObject()->destroying_) DestroyTree(child->gameObject());
  std::vector<Ref<Component>> comps;
  for (auto it = o->components_.rbegin(); it != o->components_.rend(); ++it) comps.emplace_back(it->get());
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || c->destroying_) continue;
    c->destroying_ = true;
    // OnDisable comes before OnDestroy, and a component that never had its Awake gets no
    // OnDestroy.
    Sleep(c);
    if (c->awoken_) c->OnDestroy();
    c->StopAllRoutines();
  }
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || object->destroying_) return;
  DestroyTree(object);
  // Now take the tree apart: unregister, clear references, free.
  std::vector<GameObject*> tree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    tree.push_back(g);
    for (Transform* child : g->transform()->Children()) collect(child->gameObject());
  };
  collect(object);
  // Without this the surviving parent would keep a pointer to a freed child.
  object->transform()->DetachFromParent();
  for (GameObject* g : tree) {
    for (auto& c : g->components_) {
      routines_.StopAll(c.get());
      Unregister(c.get());
      // Handles of the whole tree are cleared before anything is freed, so a Ref read during the
      // destructors below finds these objects absent.
      c->ClearHandle();
    }
    g->ClearHandle();
  }
  // collect puts a parent before its children, so walking backwards frees the children first.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = *it;
    g->transform()->children_.clear();
    size_t index = g->objectIndex_;
    if (index < objects_.size() && objects_[index].get() == g) {
      objects_[index].reset();
      --objectCount_;
      needsCompact_ = true;
    }
  }
  if (passDepth_ == 0) Compact();
}

void Scene::DestroyImmediate(Component* c) {
  if (!c || c->destroying_) return;
  if (dynamic_cast<Transform*>(c)) {
    // Here a Transform takes its whole object with it, whereas Destroy refuses it with an error.
    DestroyImmediate(c->gameObject());
    return;
  }
  c->destroying_ = true;
  Ref<Component> alive(c);
  Sleep(c);
  if (alive && c->awoken_) c->OnDestroy();
  // OnDisable or OnDestroy may have removed the component already, and then c must not be touched.
  if (!alive) return;
  routines_.StopAll(c);
  Unregister(c);
  c->ClearHandle();
  c->gameObject()->RemoveComponent(c);
  if (passDepth_ == 0) Compact();
}

void Scene::EndOfFrame() {
  // Objects destroyed by OnDestroy callbacks here are removed in this same pass.
  while (!pendingDestroy_.empty()) {
    // The queue is moved out because callbacks may add to it while it is being walked; the outer
    // loop picks those up.
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : pending) {
      Object* o = ref.Get();
      // Reads as absent if an earlier entry took it along, such as a child queued after its
      // parent.
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o))
        DestroyImmediate(g);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyImmediate(c);
    }
  }
  if (needsCompact_) Compact();
}

void Scene::Clear() {
  for (auto& r : RootObjects()) DestroyImmediate(r);
  pendingDestroy_.clear();
  Compact();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o && o->ActiveInHierarchy() && o->CompareTag(tag)) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->ActiveInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
  return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (auto& o : objects_)
      if (o && o->ActiveInHierarchy() && o->Name() == nameOrPath) return o.get();
    return nullptr;
  }
  // "Canvas/Panel" splits into the root name "Canvas" and the rest "Panel". If one root of that
  // name lacks the path, the search goes on to the next.
  std::string_view rootName = nameOrPath.substr(0, slash);
  for (auto& o : objects_) {
    if (!o || o->transform()->Parent() || o->Name() != rootName) continue;
    if (Transform* t = o->transform()->Find(nameOrPath.substr(slash + 1)); t && t->gameObject()->ActiveInHierarchy())
      return t->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->transform()->Parent()) out.push_back(o.get());
  return out;
}

void Scene::ForEachActiveComponent(const std::function<void(Component*)>& f) {
  MergeAdded();
  ++passDepth_;
  // The count is fixed before the first call, and the raised passDepth_ makes removals leave null
  // slots instead of shifting the list.
  size_t n = order_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = order_[i]; c && c->enabledCalled_) f(c);
  --passDepth_;
  if (passDepth_ == 0 && needsCompact_) Compact();
}

void Scene::BroadcastFocus(bool hasFocus) {
  ForEachActiveComponent([=](Component* c) { c->OnApplicationFocus(hasFocus); });
}
void Scene::BroadcastPause(bool paused) {
  ForEachActiveComponent([=](Component* c) { c->OnApplicationPause(paused); });
}
void Scene::BroadcastQuit() {
  ForEachActiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

void Destroy(GameObject* object) {
  if (object) object->scene()->Destroy(object);
}
void Destroy(Component* component) {
  if (component) component->scene()->Destroy(component);
}
void DestroyImmediate(GameObject* object) {
  if (object) object->scene()->DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
  if (component) component->scene()->DestroyImmediate(component);
}

}  // namespace engine
