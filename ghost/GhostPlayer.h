#pragma once
// Replays a recorded run (GhostData) as a ghost: a visual copy of the man without physics. The
// level creates one from the record's ghost template below its player root at level start,
// calls ManualStart once and ManualUpdate every frame; the ghost is destroyed with the level.

#include "engine/scene/Component.h"

#include <memory>

class GhostData;
class IGhostLevel;

class GhostPlayer : public engine::Component {
 public:
  virtual void ManualStart(IGhostLevel* level, std::shared_ptr<GhostData> ghostData) = 0;
  virtual void ManualUpdate(float deltaTime) = 0;
};
