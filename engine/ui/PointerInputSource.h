#pragma once
// The pointer input the UI event system reads: touches and the mouse, in screen pixels with y
// from the bottom of the screen. The host connects it to the engine's input; tests use
// FakePointerInput. Keeping the event system on this small interface lets it run headless.

#include "engine/core/Math.h"

namespace engine::ui {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// Direct: a finger on the screen; Indirect: a touch that does not come from the screen (a pad).
enum class TouchType { Direct, Indirect };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  TouchType type = TouchType::Direct;
};

class PointerInputSource {
 public:
  virtual ~PointerInputSource() = default;
  virtual int TouchCount() const = 0;
  virtual Touch GetTouch(int index) const = 0;
  virtual bool TouchSupported() const = 0;
  virtual bool MousePresent() const = 0;
  virtual Vector2 MousePosition() const = 0;
  // Buttons 0 left, 1 right, 2 middle: went down this frame, is held, went up this frame.
  virtual bool GetMouseButtonDown(int button) const = 0;
  virtual bool GetMouseButton(int button) const = 0;
  virtual bool GetMouseButtonUp(int button) const = 0;
  virtual Vector2 MouseScrollDelta() const = 0;

  // The source the event system reads unless a module is given another; null until the host sets it.
  static PointerInputSource* Current();
  static void SetCurrent(PointerInputSource* source);
};

}  // namespace engine::ui
