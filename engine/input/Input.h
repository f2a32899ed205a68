#pragma once
// Touches and the mouse, as the game polls them once per frame. The window host feeds SDL events
// in: BeginFrame() at the start of each frame, then HandleEvent() for every event polled. Tests and
// the autopilot inject the same input through Inject*(), without SDL.
//
// Positions are in pixels of the window's drawable area with y from the BOTTOM of the screen.
// Touches come only from touch devices: without a touch screen the mouse is the mouse, and touch
// screens' emulated mouse events are ignored, so nothing is counted twice.
//
// A touch's phase is Began in the frame it lands, Moved or Stationary while it stays, Ended (or
// Canceled when the window loses focus) in the frame it lifts; it is gone the frame after. A touch
// that lands and lifts within one frame is Began in that frame and Ended in the next, so a quick
// tap is never missed. Finger ids are small integers, the lowest free one for each new touch.

#include "engine/core/Math.h"

#include <cstdint>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchType { Direct, Indirect };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};  // since the previous frame; zero in the frame it began
  TouchPhase phase = TouchPhase::Began;
  TouchType type = TouchType::Direct;
};

class Input {
 public:
  static int TouchCount();
  // The touch at `index` (0..TouchCount()-1) in the order they landed; a default touch (and a
  // logged error) for an index out of range.
  static Touch GetTouch(int index);

  static Vector2 MousePosition();
  // Buttons: 0 left, 1 right, 2 middle. Down and up are true only in the frame they happen.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Wheel movement this frame (y: positive away from the user).
  static Vector2 MouseScrollDelta();

  // ---- fed by the host ----
  static void BeginFrame();
  static void HandleEvent(const SDL_Event& event);
  // The drawable size in pixels and pixels per window point (high-dpi screens have more than one).
  static void SetScreenGeometry(int pixelWidth, int pixelHeight, float pixelsPerPoint = 1.0f);
  // Window lost focus: touches become Canceled, held mouse buttons are released this frame.
  static void ReleaseAll();
  // Forgets everything (tests).
  static void Reset();

  // ---- injection (tests, autopilot), positions in pixels from the bottom ----
  // Began adds a touch with the given finger id (ignored if that id is down); Moved, Ended and
  // Canceled act on the touch with that id.
  static void InjectTouch(int fingerId, TouchPhase phase, const Vector2& position,
                          TouchType type = TouchType::Direct);
  static void InjectMousePosition(const Vector2& position);
  static void InjectMouseButton(int button, bool down);
  static void InjectMouseScroll(const Vector2& delta);
};

}  // namespace engine
