#pragma once
// The engine's input (engine::Input, fed by the window host) as the event system's pointer
// source. The host makes it current: PointerInputSource::SetCurrent(&source).
//
// engine::Input does not say whether a mouse or a touch screen exists; a desktop build counts a
// mouse as present unless told there is none (a run without a window has no mouse), and touches
// are always accepted (a phone has no mouse, a desktop may have a touch screen).

#include "engine/ui/PointerInputSource.h"

namespace engine::ui {

class EngineInputSource final : public PointerInputSource {
 public:
  int TouchCount() const override;
  Touch GetTouch(int index) const override;
  bool TouchSupported() const override { return true; }
  bool MousePresent() const override;
  void SetNoMouse() { noMouse_ = true; }
  Vector2 MousePosition() const override;
  bool GetMouseButtonDown(int button) const override;
  bool GetMouseButton(int button) const override;
  bool GetMouseButtonUp(int button) const override;
  Vector2 MouseScrollDelta() const override;

 private:
  bool noMouse_ = false;
};

}  // namespace engine::ui
