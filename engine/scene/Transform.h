#pragma once
// Position, rotation and scale of an object, relative to its parent, with ordered children.
// World values are cached and recomputed when the object or an ancestor moves.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  std::string TypeName() const override { return "Transform"; }

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
  // Puts back local values read earlier with LocalPosition and LocalRotation, bit for bit (the
  // rotation is not normalised again).
  void RestoreLocalPose(const Vector3& p, const Quaternion& q);

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
  Vector3 LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  Vector3 Forward() const { return Rotation() * kForward; }
  Vector3 Up() const { return Rotation() * kUp; }
  Vector3 Right() const { return Rotation() * kRight; }

  // Points move with position, rotation and scale; directions only rotate; vectors rotate and scale.
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Inverse(Rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  const Matrix4x4& LocalToWorldMatrix() const;
  const Matrix4x4& WorldToLocalMatrix() const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = kUp);

  Transform* Parent() const { return parent_; }
  // With worldPositionStays the object keeps its world pose; otherwise its local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Finds a descendant by a path of names ("Body/Chest"); null if there is none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  // Grows whenever the world pose of this transform changes (its own or an ancestor's move);
  // lets systems that mirror transforms (physics bodies) notice that someone moved it.
  uint64_t Version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;

  mutable bool dirty_ = true;
  mutable bool inverseDirty_ = true;  // worldToLocal_ is computed on first use after a move
  mutable Matrix4x4 localToWorld_{1.0f};
  mutable Matrix4x4 worldToLocal_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 lossyScale_{1.0f};
};

}  // namespace engine
