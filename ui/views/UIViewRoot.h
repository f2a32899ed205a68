#pragma once
// The object on the interface canvas under which views are placed. A view is a template stored
// as "UIViews/" + its class name whose root carries the view's component; LoadUIView<T>() makes a
// copy under this root (keeping the template's own layout), so views loaded later draw over
// earlier ones. The game controller holds the one root; each level closes every view when it is
// set up.
//
// Closing destroys inactive views too: a view hidden by its own code is still a view of the
// level that is over, and would otherwise pile up under the root level after level.

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>

class UIViewRoot : public engine::Component {
 public:
  static constexpr const char* kResourcePrefix = "UIViews/";

  template <class V>
  void Reflect(V&) {}

  // The view of class T (named by T::kClassName), or null after the error
  // "View not found: " + the class name.
  template <class T>
  T* LoadUIView() {
    engine::GameObject* go = LoadView(T::kClassName);
    if (!go) return nullptr;
    if (T* view = go->GetComponent<T>()) return view;
    engine::Log::Error("UIViewRoot: the template {}{} has no {} at its root", kResourcePrefix, T::kClassName,
                       T::kClassName);
    DestroyObject(go);
    return nullptr;
  }

  // Destroys every view under the root, at any depth, active or not (at the end of the frame).
  void CloseAllViews();

 private:
  engine::GameObject* LoadView(const std::string& className);
  void DestroyObject(engine::GameObject* go);
};
