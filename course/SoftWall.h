#pragma once
// Marks a wall that never hurts the man: touching it (or anything below an object carrying it)
// still counts as a contact and still passes gates and breakable objects on, but adds no impact
// damage. Coins are soft the same way (course/CourseHooksInstall.cpp).

#include "engine/scene/Component.h"

class SoftWall : public engine::Component {
 public:
  template <class V>
  void Reflect(V&) {}
};
