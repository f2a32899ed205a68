/*
 * Derives rectangles from anchors, pivot, anchoredPosition and sizeDelta, and writes the resulting
 * place into the Transform on demand. rect() is local, with the pivot at the origin, and its size
 * follows the parent's through the anchors. The setters change only the stored fields; the
 * world-space methods call SyncTransform first, so that the matrices they use match those fields.
 * Parts() separately caches the object's components by role.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"

#include <typeinfo>

#include <cmath>

namespace engine::ui {

namespace {
// Without a rect parent the parent size counts as zero, so anchors add nothing and sizeDelta alone
// is the size.
Rect ParentRectOf(const RectTransform& r) {
  if (RectTransform* p = r.ParentRect()) return p->rect();
  return {};
}
}  // namespace

RectTransform* RectTransform::Of(const GameObject* go) {
  if (!go) return nullptr;
  // Comparing exact types is much cheaper than a cast search, and UI objects have few components.
  for (auto& c : go->Components())
    if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = transform()->Parent();
  return parent ? Of(parent->gameObject()) : nullptr;
}

const UiParts& RectTransform::Parts() const {
  const auto& comps = gameObject()->Components();
  // The cache is keyed by the components and their order. Enabling or disabling one does not
  // change the key, so readers must test enabled() themselves.
  bool same = comps.size() == partsKey_.size();
  for (size_t i = 0; same && i < comps.size(); ++i) same = comps[i]->Handle().get() == partsKey_[i];
  if (same) return parts_;
  parts_ = UiParts{};
  partsKey_.clear();
  partsHold_.clear();
  size_t selfControllers = 0;
  for (auto& c : comps) {
    Component* comp = c.get();
    partsKey_.push_back(comp->Handle().get());
    partsHold_.emplace_back(comp);
    if (auto* e = dynamic_cast<ILayoutElement*>(comp)) parts_.elements.push_back({comp, e});
    if (auto* lc = dynamic_cast<ILayoutController*>(comp)) {
      UiParts::Part<ILayoutController> p{comp, lc};
      // Self-controllers go behind earlier ones and ahead of the rest: other A, self B, self C
      // ends as B, C, A.
      if (lc->ControlsSelf()) parts_.controllers.insert(parts_.controllers.begin() + static_cast<ptrdiff_t>(selfControllers++), p);
      else parts_.controllers.push_back(p);
    }
    if (auto* g = dynamic_cast<Graphic*>(comp)) parts_.graphics.push_back(g);
    else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) parts_.group = cg;
    else if (auto* m = dynamic_cast<RectMask2D*>(comp)) parts_.mask = m;
  }
  return parts_;
}

Rect RectTransform::rect() const {
  Rect p = ParentRectOf(*this);
  // In a parent 400 wide, anchors 0 and 1 with sizeDelta -20 give a width of 380; at pivot 0.5, x
  // is -190.
  Vector2 size = (anchorMax_ - anchorMin_) * p.size() + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::Size() const { return rect().size(); }

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  // This share keeps offsetMax fixed: at pivot 0.5, an offset of 10 takes 10 off the size and adds
  // 5 to the position.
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
  // Size 300 in a parent 400 wide with anchors 0 and 0.5 gives sizeDelta 100. With split anchors,
  // a later change of the parent's size changes this one too.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromMax = edge == Edge::Top || edge == Edge::Right;
  float anchor = fromMax ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // From the top or right edge the way inside is negative: Top, inset 10, size 40 and pivot 0.5
  // give -10 - 20 = -30.
  anchoredPosition_[axis] = fromMax ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
}

void RectTransform::SyncTransform() const {
  RectTransform* parent = ParentRect();
  // The world matrix depends on the ancestors' positions, so the chain of rect parents is synced
  // as well.
  if (parent) parent->SyncTransform();
  Rect p = parent ? parent->rect() : Rect{};
  SyncTransformInParent(&p);
}

void RectTransform::SyncTransformInParent(const Rect* parentRect) const {
  Rect p = parentRect ? *parentRect : Rect{};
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
  // The plane is edge-on to the ray, or its scale is almost zero, so there is no usable meeting
  // point.
  if (std::fabs(normal.z) < 1e-8f) return false;
  float t = glm::dot(origin - Vector3(worldPoint, 0), normal) / normal.z;
  Vector3 hit(worldPoint, t);
  Vector3 p = transform()->InverseTransformPoint(hit);
  local = Vector2(p);
  // local is already written when this returns false, so callers must test the result before using
  // it.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const {
  Vector2 local;
  if (!WorldToLocal(worldPoint, local)) return false;
  Rect r = rect();
  // All four edges count as inside, unlike in Rect::Contains, which leaves out the upper and right
  // ones.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// May add a component, so even a const getter such as LayoutGroup::rect() can change the object.
RectTransform* EnsureRectTransform(GameObject* go) {
  if (auto* r = RectTransform::Of(go)) return r;
  return go->AddComponent<RectTransform>();
}

}  // namespace engine::ui
