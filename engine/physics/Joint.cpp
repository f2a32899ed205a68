/*
 * Registers the joint with the current world, then reports its removal and edits to that world.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Joint::OnEnable() {
  if (PhysicsWorld* w = Physics::World()) w->Add(this);
}
void Joint::OnDisable() {
  if (world_) world_->Remove(this);
}
void Joint::ApplyChanges() {
  if (world_) world_->MarkDirty(this);
}

}  // namespace engine
