#pragma once
// A component: behaviour and data attached to a GameObject. The engine calls the virtual
// callbacks below; most of the game's components are instead driven by explicit calls from their
// owners, and only roots and a few self-running pieces override the per-frame callbacks.

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Scene* scene() const;

  // Enabled flag of the component itself (an object can be active with a disabled component).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  // The registered type name (the name templates use), or the C++ name for unregistered types.
  virtual std::string TypeName() const;
  // Lower values run earlier in every pass; equal values run in creation order.
  virtual int ExecutionOrder() const { return 0; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines run on the main thread; they stop when this component is destroyed or its object
  // is deactivated (not when only the component is disabled).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // ---- engine callbacks ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // These three run every frame or physics step for each live component. The base versions do
  // nothing and note that this component has nothing to do in that pass, so the scene skips it
  // from then on (an override that also calls the base version would be skipped too: never do).
  virtual void Update() { NothingInPass(kUpdatePass); }
  virtual void FixedUpdate() { NothingInPass(kFixedUpdatePass); }
  virtual void LateUpdate() { NothingInPass(kLateUpdatePass); }
  virtual void OnDestroy() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics: delivered during the simulation step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

  // Life-cycle state, kept by the scene.
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }

 private:
  friend class GameObject;
  friend class Scene;
  enum Pass : uint8_t { kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4 };
  void NothingInPass(Pass pass) {
    emptyPasses_ |= pass;
    passesChanged_ = true;
  }
  static inline bool passesChanged_ = false;  // some component's emptyPasses_ grew
  GameObject* gameObject_ = nullptr;
  uint8_t emptyPasses_ = 0;  // passes whose callback this component's type does not override
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroying_ = false;
  int orderIndex_ = -1;  // place in the scene's pass list, -1 when not there
};

}  // namespace engine
