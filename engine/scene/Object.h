#pragma once
// Base of everything that lives in a scene (objects and components), and Ref<T>, a reference
// that reads as absent once its target is destroyed. "Skip destroyed objects" is then one test:
// `if (ref) ...`.

#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by an object and every Ref to it; the object clears it when it is destroyed.
struct LiveHandle {
  Object* target;
};

class Object {
 public:
  Object() : handle_(std::make_shared<LiveHandle>(LiveHandle{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { handle_->target = nullptr; }

  const std::shared_ptr<LiveHandle>& Handle() const { return handle_; }
  // Marked for destruction at the end of the frame (it still answers until then).
  bool DestroyPending() const { return destroyPending_; }

 protected:
  void ClearHandle() { handle_->target = nullptr; }
  bool destroyPending_ = false;
  friend class Scene;

 private:
  std::shared_ptr<LiveHandle> handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return handle_ && handle_->target ? static_cast<T*>(handle_->target) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { handle_.reset(); }

 private:
  std::shared_ptr<LiveHandle> handle_;
};

}  // namespace engine
