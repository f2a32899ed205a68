#pragma once
// One pointer (a finger or the mouse) as game code reads it: current, previous and press
// positions in screen pixels and normalised by the shorter screen side, with their deltas.
// Normalised values use the screen size at the moment of the call.

#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <cstdint>

namespace Dovra {

class IPointer {
 public:
  virtual ~IPointer() = default;
  virtual engine::Vector2 ScreenPosition() const = 0;
  virtual engine::Vector2 NormalizedScreenPosition() const = 0;
  virtual engine::Vector2 PrevScreenPosition() const = 0;
  virtual engine::Vector2 PrevNormalizedScreenPosition() const = 0;
  virtual engine::Vector2 DownScreenPosition() const = 0;
  virtual engine::Vector2 DownNormalizedScreenPosition() const = 0;
  virtual engine::Vector2 ScreenPositionDelta() const = 0;
  virtual engine::Vector2 NormalizedScreenPositionDelta() const = 0;
  virtual engine::Vector2 DownScreenPositionDelta() const = 0;
  virtual engine::Vector2 DownNormalizedScreenPositionDelta() const = 0;
  virtual bool Down() const = 0;
  virtual int32_t Id() const = 0;
  // Local wall-clock time of the latest press.
  virtual engine::Time::WallClock::time_point DownTime() const = 0;
  virtual void ResetDownPointer() = 0;
};

}  // namespace Dovra
