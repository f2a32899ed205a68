/*
 * Turns scripted calls into the touch and mouse state of one frame. Touches stay in a list with
 * one entry per finger id, and EndFrame advances them to the next frame.
 */
#include "support/FakePointerInput.h"

#include <algorithm>

namespace engine::ui {

// The pointer goes into the touch list, so it is valid only until a touch is added or erased.
Touch* FakePointerInput::Find(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void FakePointerInput::TouchDown(int fingerId, Vector2 position, TouchType type) {
  Touch t;
  t.fingerId = fingerId;
  t.position = position;
  t.phase = TouchPhase::Began;
  t.type = type;
  if (Touch* existing = Find(fingerId)) *existing = t;
  else touches_.push_back(t);
}

void FakePointerInput::TouchMove(int fingerId, Vector2 position) {
  if (Touch* t = Find(fingerId)) {
    t->deltaPosition = position - t->position;
    t->position = position;
    // A touch that moves in its first frame keeps Began, so the press is not lost.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  }
}

void FakePointerInput::TouchUp(int fingerId, bool canceled) {
  if (Touch* t = Find(fingerId)) t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void FakePointerInput::MouseDown(int b) {
  if (!Valid(b)) return;
  down_[b] = true;
  held_[b] = true;
}

void FakePointerInput::MouseUp(int b) {
  if (!Valid(b)) return;
  up_[b] = true;
  held_[b] = false;
}

void FakePointerInput::EndFrame() {
  // Lifted touches must go first, since the loop below would turn them into Stationary ones.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0.0f);
  }
  down_ = {};
  up_ = {};
  scroll_ = Vector2(0.0f);
}

}  // namespace engine::ui
