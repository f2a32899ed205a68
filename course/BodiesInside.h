#pragma once
// The rigid bodies that have colliders inside a trigger volume, each once however many of its
// colliders are inside (the man's chest and its jetpack are two), held weakly: a body destroyed
// while inside (a collected coin, a shatter piece) simply drops out instead of dangling. The
// force fields push each body once per step through this, not once per collider.
//
// PushedThisStep serves the fields that push from their trigger's stay calls, which come once per
// collider inside: the first call for a body in a physics step pushes, the others do not.

#include "engine/physics/Rigidbody.h"

#include <vector>

class BodiesInside {
 public:
  // A collider of `body` entered; true when none of its colliders was inside before.
  bool Enter(engine::Rigidbody* body);
  // A collider of `body` left; true when that was its last one inside.
  bool Exit(engine::Rigidbody* body);
  bool Contains(const engine::Rigidbody* body) const;
  // The live bodies inside, in the order they first entered; forgets the destroyed ones.
  std::vector<engine::Rigidbody*> Live();
  void Clear() { entries.clear(); }

 private:
  struct Entry {
    engine::Ref<engine::Rigidbody> body;
    int colliders = 0;
  };
  std::vector<Entry> entries;
};

class PushedThisStep {
 public:
  // True the first time `body` is offered since the last NewStep.
  bool First(engine::Rigidbody* body);
  // Called in the field's own physics step; the trigger's stay calls of one world step all fall
  // between two of them.
  void NewStep() { bodies.clear(); }

 private:
  std::vector<engine::Ref<engine::Rigidbody>> bodies;
};
