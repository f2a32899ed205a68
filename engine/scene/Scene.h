#pragma once
// The set of live objects, their life cycle and the per-frame passes over their components.
//
// Life cycle of a component: Awake once when its object is first active (after every field of a
// template is set), OnEnable/OnDisable as it becomes active-and-enabled or stops being so, Start
// before its first physics-step, frame or after-frame callback, OnDestroy when it goes.
// Destroy() takes effect at the end of the frame: until then the object still answers, keeps its
// place among its siblings and is found by look-ups. DestroyImmediate() removes it at once.

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the game runs in (set by the host).
  static Scene* Active();
  static void SetActive(Scene* scene);

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // Destroys every object now (before the systems the components talk to go away).
  void Clear();

  // Active objects only, in creation order.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // By name, or by a path from a root object ("Canvas/Panel").
  GameObject* Find(std::string_view nameOrPath) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o && (includeInactive || o->ActiveInHierarchy()))
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (o && (includeInactive || o->ActiveInHierarchy()))
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  std::vector<GameObject*> RootObjects() const;
  size_t ObjectCount() const { return objectCount_; }

  RoutineScheduler& Routines() { return routines_; }

  // Components added between Begin and End wake only at End, in the order they were added, so a
  // template's components see all of its fields and references set in their Awake. Nests.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  // ---- frame passes (the host's frame loop calls these in its order) ----
  void RunFixedUpdate() { RunPass(0, &Component::FixedUpdate); }
  void RunUpdate() { RunPass(1, &Component::Update); }
  void RunRoutines() { routines_.Update(); }
  void RunLateUpdate() { RunPass(2, &Component::LateUpdate); }
  // Removes what was destroyed during the frame.
  void EndOfFrame();
  void BroadcastFocus(bool hasFocus);
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // ---- used by GameObject and Component ----
  void Register(Component* c);
  void Wake(Component* c);
  void Sleep(Component* c);

 private:
  void RunPass(int pass, void (Component::*callback)());
  void FindPassMembers();
  void MergeAdded();
  void Compact();
  void Unregister(Component* c);
  void DestroyTree(GameObject* object);
  void ForEachActiveComponent(const std::function<void(Component*)>& f);

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where destroyed
  size_t objectCount_ = 0;
  std::vector<Component*> order_;   // components with callbacks, in execution order; null where gone
  // For each pass (fixed update, update, late update), the places in order_ of the components
  // that may have work in it: all but those whose type was seen not to override its callback.
  std::vector<uint32_t> passMembers_[3];
  bool passMembersDirty_ = true;
  std::vector<Component*> added_;   // joins order_ at the start of the next pass
  std::vector<Component*> toWake_;  // added during construction
  std::vector<Ref<Object>> pendingDestroy_;
  RoutineScheduler routines_;
  int constructionDepth_ = 0;
  int passDepth_ = 0;
  bool needsCompact_ = false;
};

// Null-safe shorthands that use the object's own scene.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
