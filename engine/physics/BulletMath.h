#pragma once
// Conversions between engine math and Bullet's types (both metres, right-handed, y up).

#include "engine/core/Math.h"

#include <LinearMath/btTransform.h>

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(NormalizeQ(q)), ToBt(p)); }

}  // namespace engine::physics
