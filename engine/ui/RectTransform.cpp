#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine::ui {

namespace {
Rect ParentRectOf(const RectTransform& r) {
  if (RectTransform* p = r.ParentRect()) return p->rect();
  return {};
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = transform()->Parent();
  return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Rect p = ParentRectOf(*this);
  Vector2 size = (anchorMax_ - anchorMin_) * p.size() + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::Size() const { return rect().size(); }

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (Vector2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
  anchorMin_ = Vector2(0.0f);
  anchorMax_ = Vector2(1.0f);
  sizeDelta_ = -(insetMin + insetMax);
  // With stretched anchors the pivot point lies between the insets, weighted by the pivot.
  anchoredPosition_ = insetMin * (Vector2(1.0f) - pivot_) - insetMax * pivot_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect p = ParentRectOf(*this);
  float parentSize = i == 0 ? p.width : p.height;
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromMax = edge == Edge::Top || edge == Edge::Right;
  float anchor = fromMax ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  anchoredPosition_[axis] = fromMax ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
}

void RectTransform::SyncTransform() const {
  RectTransform* parent = ParentRect();
  if (parent) parent->SyncTransform();
  Rect p = parent ? parent->rect() : Rect{};
  Vector2 anchorMinPos = p.min() + anchorMin_ * p.size();
  Vector2 anchorMaxPos = p.min() + anchorMax_ * p.size();
  Vector2 local = anchorMinPos + (anchorMaxPos - anchorMinPos) * pivot_ + anchoredPosition_;
  Vector3 current = transform()->LocalPosition();
  // Writing only real changes keeps the transform's version (and its world cache) still.
  if (current.x != local.x || current.y != local.y) transform()->SetLocalPosition(Vector3(local, current.z));
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  SyncTransform();
  Rect r = rect();
  Transform* t = transform();
  return {t->TransformPoint(Vector3(r.xMin(), r.yMin(), 0)), t->TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
          t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0)), t->TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
}

Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  Vector2 mn(c[0]), mx(c[0]);
  for (auto& v : c) {
    mn = glm::min(mn, Vector2(v));
    mx = glm::max(mx, Vector2(v));
  }
  return Rect::MinMax(mn, mx);
}

bool RectTransform::WorldToLocal(Vector2 worldPoint, Vector2& local) const {
  SyncTransform();
  // A screen point is a ray along z; meet it with the element's plane.
  const Matrix4x4& m = transform()->LocalToWorldMatrix();
  Vector3 origin(m[3]);
  Vector3 ax(m[0]), ay(m[1]);
  Vector3 normal = glm::cross(ax, ay);
  if (std::fabs(normal.z) < 1e-8f) return false;
  float t = glm::dot(origin - Vector3(worldPoint, 0), normal) / normal.z;
  Vector3 hit(worldPoint, t);
  Vector3 p = transform()->InverseTransformPoint(hit);
  local = Vector2(p);
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const {
  Vector2 local;
  if (!WorldToLocal(worldPoint, local)) return false;
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

RectTransform* EnsureRectTransform(GameObject* go) {
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

}  // namespace engine::ui
