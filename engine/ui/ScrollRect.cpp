/*
 * Moves the content by writing its anchoredPosition in answer to drags, the wheel and a per-frame
 * Step. UpdateBounds measures view and content in the view's local space, and CalculateOffset
 * reads those cached bounds to tell how far a proposed move must be corrected, so the bounds have
 * to be fresh before it is called. During a drag the pointer places the content while Step samples
 * its velocity; after release Step spends that velocity on gliding or springs the content back.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine::ui {

namespace {
using Button = PointerEventData::InputButton;

// Critically damped spring: `velocity` carries over between calls, and the polynomial approximates
// e^-x, so the result stays stable for large time steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step reached or passed the target from the side it started on; landing exactly
  // there with zero velocity prevents oscillation.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  return viewport ? viewport.Get() : EnsureRectTransform(gameObject());
}

bool ScrollRect::LocalPoint(Vector2 screen, Vector2& local) const { return ViewRect()->WorldToLocal(screen, local); }

// Corners go through world space into the view's local space, so scale or rotation between content
// and view is accounted for.
void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  viewBounds_ = view->rect();
  if (!content) {
    contentBounds_ = {};
    return;
  }
  auto corners = content->GetWorldCorners();
  Vector2 mn(INFINITY), mx(-INFINITY);
  for (auto& c : corners) {
    Vector2 p(view->transform()->InverseTransformPoint(c));
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  // Content smaller than the view is treated as filling it, aligned by its pivot.
  Vector2 size = mx - mn, viewSize = viewBounds_.size();
  Vector2 pivot = content->pivot();
  for (int i = 0; i < 2; ++i)
    if (size[i] < viewSize[i]) {
      // Content 60 wide in a view of 100 leaves 40: pivot 0.5 pads 20 on each side, pivot 0 pads
      // all 40 on the right. The padded bounds match the view, so any displacement counts as out
      // of range.
      float excess = viewSize[i] - size[i];
      mn[i] -= excess * pivot[i];
      mx[i] += excess * (1 - pivot[i]);
    }
  contentBounds_ = Rect::MinMax(mn, mx);
}

// Returns the correction to add after moving the content by `delta`, zero on an axis that is
// locked or still covers the view. With the view at 0..100 and the content's left edge moved to
// 30, offset.x is -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 mn = contentBounds_.min(), mx = contentBounds_.max();
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    if (mn.x > viewBounds_.xMin()) offset.x = viewBounds_.xMin() - mn.x;
    else if (mx.x < viewBounds_.xMax()) offset.x = viewBounds_.xMax() - mx.x;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    if (mx.y < viewBounds_.yMax()) offset.y = viewBounds_.yMax() - mx.y;
    else if (mn.y > viewBounds_.yMin()) offset.y = viewBounds_.yMin() - mn.y;
  }
  return offset;
}

// Maps an overshoot to a shorter one with the same sign that approaches but does not reach the
// view size: 50 past the edge of a 100 view shows as about 21.6.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Locked axes keep their current value, and the bounds are measured again after a move so that
// later offset calculations start from the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  if (!content) return;
  Vector2 current = content->anchoredPosition();
  if (!horizontal) p.x = current.x;
  if (!vertical) p.y = current.y;
  if (p != current) {
    content->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != Button::Left) return;
  velocity_ = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != Button::Left || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  // If the point cannot be projected, dragging_ stays as it was and no new start is recorded.
  if (!LocalPoint(e.position, pointerStartLocal_)) return;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != Button::Left || !IsActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!LocalPoint(e.position, local)) return;
  UpdateBounds();
  // Measured from the drag's start rather than summed per event, so rounding and rubber-banding do
  // not accumulate.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The delta is relative to the current position because contentBounds_ was measured there.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has already brought the content back to its edge; subtracting the damped value of
    // the same sign lets it out again by the reduced amount.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

// velocity_ is kept, so the next Step carries the glide on.
void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != Button::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  // Wheel up shows what lies above: the content moves down.
  delta.y *= -1;
  // With a single free axis, the stronger wheel direction drives it, so a vertical wheel also
  // scrolls a horizontal list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // An elastic view may overshoot here; Step pulls it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() { Step(Time::UnscaledDeltaTime()); }

// Clearing hasPrev_ keeps the first Step after re-enabling from reporting a change against a stale
// position.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2(0.0f);
  hasPrev_ = false;
}

void ScrollRect::Step(float dt) {
  // A zero time step would divide by zero in the velocity estimate below.
  if (!content || dt <= 0) return;
  UpdateBounds();
  Vector2 offset = CalculateOffset(Vector2(0.0f));
  Vector2 before = content->anchoredPosition();
  if (!dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
    Vector2 position = before;
    for (int axis = 0; axis < 2; ++axis) {
      // Springing back takes precedence over inertia on an axis that is out of range, starting
      // from the velocity it already has.
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        float smooth = elasticity;
        position[axis] = SmoothDamp(before[axis], before[axis] + offset[axis], speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: at 0.135, half a second leaves
        // about 0.37 of the speed. Speeds below 1 unit per second become zero so the glide ends.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - before);
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && hasPrev_) {
    Vector2 fresh = (content->anchoredPosition() - prevPosition_) / dt;
    // Blends towards the newest speed to smooth uneven pointer input: a dt of 0.02 takes 20% of
    // the difference, and the cap at 1 prevents overshooting it.
    velocity_ = velocity_ + (fresh - velocity_) * std::min(dt * 10, 1.0f);
  }
  Vector2 now = content->anchoredPosition();
  // Comparing with the last Step also catches moves by drag, wheel or other code. `now` is read
  // before the listeners run, so a move they make is reported by the next Step.
  if (hasPrev_ && now != prevPosition_) onValueChanged.Invoke(normalizedPosition());
  prevPosition_ = now;
  hasPrev_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  Vector2 out(0.0f);
  for (int i = 0; i < 2; ++i) {
    float range = contentBounds_.size()[i] - viewBounds_.size()[i];
    // With nothing to scroll the division would be by about zero, so the result is just 0 or 1.
    if (range <= 0.001f) out[i] = viewBounds_.min()[i] > contentBounds_.min()[i] ? 1.0f : 0.0f;
    else out[i] = (viewBounds_.min()[i] - contentBounds_.min()[i]) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  if (!content) return;
  UpdateBounds();
  Vector2 position = content->anchoredPosition();
  for (int i = 0; i < 2; ++i) {
    float range = contentBounds_.size()[i] - viewBounds_.size()[i];
    float wanted = viewBounds_.min()[i] - p[i] * range;
    position[i] += wanted - contentBounds_.min()[i];
  }
  SetContentAnchoredPosition(position);
}

}  // namespace engine::ui
