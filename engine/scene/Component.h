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
  // These run every frame or physics step for each live component (the stays for each touching
  // pair). The base versions do nothing and note that this component has nothing to do there,
  // so the engine skips it from then on (an override that also calls the base version would be
  // skipped too: never do).
  virtual void Update() { NothingIn(kUpdateCallback); }
  virtual void FixedUpdate() { NothingIn(kFixedUpdateCallback); }
  virtual void LateUpdate() { NothingIn(kLateUpdateCallback); }
  virtual void OnDestroy() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics: delivered during the simulation step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) { NothingIn(kCollisionStayCallback); }
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) { NothingIn(kTriggerStayCallback); }
  virtual void OnTriggerExit(Collider*) {}

  enum Callback : uint8_t {
    kFixedUpdateCallback = 1,
    kUpdateCallback = 2,
    kLateUpdateCallback = 4,
    kCollisionStayCallback = 8,
    kTriggerStayCallback = 16,
  };
  // Whether this component's type is known not to override the callback (it ran the base one).
  bool DoesNothingIn(Callback c) const { return (emptyCallbacks_ & c) != 0; }

  // Life-cycle state, kept by the scene.
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }

 private:
  friend class GameObject;
  friend class Scene;
  void NothingIn(Callback c) {
    emptyCallbacks_ |= c;
    callbacksChanged_ = true;
  }
  static inline bool callbacksChanged_ = false;  // some component's emptyCallbacks_ grew
  GameObject* gameObject_ = nullptr;
  uint8_t emptyCallbacks_ = 0;  // Callback bits this component's type does not override
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroying_ = false;
  int orderIndex_ = -1;  // place in the scene's pass list, -1 when not there
};

}  // namespace engine
