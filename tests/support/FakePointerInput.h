#pragma once
// A scriptable pointer source for tests and tools: set touches and mouse state for the next
// frame, then call EndFrame() after the frame ran to turn "down/up this frame" into "held".

#include "engine/ui/PointerInputSource.h"

#include <array>
#include <vector>

namespace engine::ui {

class FakePointerInput final : public PointerInputSource {
 public:
  int TouchCount() const override { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const override { return touches_.at(static_cast<size_t>(index)); }
  bool TouchSupported() const override { return touchSupported; }
  bool MousePresent() const override { return mousePresent; }
  Vector2 MousePosition() const override { return mousePosition_; }
  bool GetMouseButtonDown(int b) const override { return Valid(b) && down_[b]; }
  bool GetMouseButton(int b) const override { return Valid(b) && held_[b]; }
  bool GetMouseButtonUp(int b) const override { return Valid(b) && up_[b]; }
  Vector2 MouseScrollDelta() const override { return scroll_; }

  bool touchSupported = true;
  bool mousePresent = true;

  // A finger goes down, moves or lifts; the phase of the next frame follows from the call.
  void TouchDown(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, bool canceled = false);
  void MouseMove(Vector2 position) { mousePosition_ = position; }
  void MouseDown(int button);
  void MouseUp(int button);
  void Scroll(Vector2 delta) { scroll_ = delta; }
  // Drops ended touches, makes moved ones stationary and clears the per-frame mouse flags.
  void EndFrame();

 private:
  static bool Valid(int b) { return b >= 0 && b < 3; }
  Touch* Find(int fingerId);
  std::vector<Touch> touches_;
  Vector2 mousePosition_{0.0f};
  Vector2 scroll_{0.0f};
  std::array<bool, 3> down_{}, held_{}, up_{};
};

}  // namespace engine::ui
