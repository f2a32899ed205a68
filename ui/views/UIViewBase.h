#pragma once
// The mark of a view: every screen the view root loads (the main views, and the skin lists and
// the skin-get confirmation that open over them) has a component of a class derived from this at
// the root of its template, so that the root can find and close them all. It has no state.

#include "engine/scene/Component.h"

class UIViewBase : public engine::Component {
 public:
  template <class V>
  void Reflect(V&) {}
};
