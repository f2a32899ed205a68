/*
 * Keeps local position, rotation and scale as the stored truth and derives the world values from
 * them on demand. Setters write local values and call MarkDirty, which flags the whole subtree; a
 * later world read goes through UpdateWorld, which brings the ancestors up to date first. World
 * setters convert through the parent into local values. A change to the local values or the parent
 * must therefore end in MarkDirty, or cached matrices and versions go stale.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

void Transform::MarkDirty() {
  // Children are dirty whenever their parent is, so stopping at a dirty node would miss
  // version bumps only if a child was marked alone; walk the whole subtree to keep versions exact.
  dirty_ = true;
  ++version_;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent's getters call its own UpdateWorld, so the recursion climbs until it meets a
    // clean ancestor or the root.
    localToWorld_ = parent_->LocalToWorldMatrix() * local;
    worldRotation_ = NormalizeQ(parent_->Rotation() * localRotation_);
    // Multiplied axis by axis: a parent scale of (2, 1, 1) and a local scale of (3, 1, 1) give (6,
    // 1, 1). Skew from rotated, unevenly scaled parents shows only in the matrix.
    lossyScale_ = parent_->LossyScale() * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  dirty_ = false;
  // The inverse is not computed here, since many transforms are never asked for it.
  inverseDirty_ = true;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = NormalizeQ(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = NormalizeQ(q);
  MarkDirty();
}

void Transform::RestoreLocalPose(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = q;
  MarkDirty();
}

// Column 3 of the matrix holds the translation.
Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return lossyScale_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so local is the parent's inverse times world, in that
  // order.
  localRotation_ = NormalizeQ(parent_ ? Inverse(parent_->Rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = NormalizeQ(parent_ ? Inverse(parent_->Rotation()) * q : q);
  MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
  // Kept until the next move: placing the bodies of a ragdoll converts each one's pose through
  // its parent's inverse, and a parent often has several.
  const Matrix4x4& m = LocalToWorldMatrix();
  if (inverseDirty_) {
    worldToLocal_ = glm::inverse(m);
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // The w of 1 makes the translation count, as it must for a point.
  return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::TransformVector(const Vector3& v) const { return Rotation() * (LossyScale() * v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  // Undoes TransformVector in reverse order: rotation first, then scale.
  Vector3 local = Inverse(Rotation()) * v;
  Vector3 s = LossyScale();
  // An axis scaled to zero has no inverse and gives 0 instead of infinity: 6 over 2 is 3, 6 over 0
  // is 0.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
  Quaternion r = Euler(euler);
  // Multiplying on the right turns about the object's own axes, multiplying the world rotation on
  // the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  Quaternion r = AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 d = worldPoint - Position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (SqrMagnitude(d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

// Leaves the local values alone and marks nothing dirty; a caller that keeps the transform must do
// that, as SetParent does.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // World values are read before the parent changes, since a dirty transform would otherwise
  // compute them from the new parent.
  Vector3 p = Position();
  Quaternion r = Rotation();
  Vector3 s = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    // Under an unrotated, unscaled parent at x = 10, an object at world x = 12 gets local x = 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = NormalizeQ(parent_ ? Inverse(parent_->Rotation()) * r : r);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3(1.0f);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    localScale_ = {safeDiv(s.x, ps.x), safeDiv(s.y, ps.y), safeDiv(s.z, ps.z)};
  }
  MarkDirty();
  gameObject()->OnParentChanged();
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // The index counts places with this transform taken out: in A, B, C, moving A to 1 gives B, A,
  // C. No world value changes, so nothing is marked dirty.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    // Without a slash the count is npos, which takes all that is left. "Body/Chest" gives "Body",
    // then "Chest", then an empty path that ends the loop; a path empty from the start returns
    // this transform.
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->gameObject()->Name() == part) {
        // The first child with the name wins; the search does not come back to try a later sibling
        // of the same name.
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace engine
