// Ray and overlap queries against the world as the last step left it.
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics;

namespace {

bool Wanted(const ColliderRecord* c, unsigned layerMask, QueryTriggers triggers) {
  if (!c || !c->collider) return false;
  if (c->collider->isTrigger() && triggers == QueryTriggers::Ignore) return false;
  // Bit n of the mask stands for layer n: mask 8 and layer 3 give (8 >> 3) & 1 = 1. The & 31 keeps
  // the shift within the mask's 32 bits.
  return (layerMask >> (c->collider->gameObject()->Layer() & 31)) & 1u;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
  unsigned mask;
  QueryTriggers triggers;
  ColliderRecord* hit = nullptr;
  btVector3 normal;
  ClosestRay(unsigned m, QueryTriggers t) : mask(m), triggers(t) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child index in m_triangleIndex, which tells the parts
    // of one body apart; -1 means no index was given.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = PhysicsWorld::Impl::ColliderFor(r.m_collisionObject, index);
    // Returning the fraction unchanged leaves the ray unclipped, so an unwanted collider does not
    // hide a wanted one behind it.
    if (!Wanted(c, mask, triggers)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    // A local normal needs only the object's rotation; its position must not shift a direction.
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct SphereContacts final : btCollisionWorld::ContactResultCallback {
  unsigned mask;
  QueryTriggers triggers;
  std::vector<Collider*>* out;
  SphereContacts(unsigned m, QueryTriggers t, std::vector<Collider*>* o) : mask(m), triggers(t), out(o) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points across a small gap, with a positive distance. Those are dropped;
    // exact touching at 0 counts.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order, so the probe's tag decides which side is the
    // collider found.
    bool queryIs0 = w0->getCollisionObject()->getUserIndex() == kQueryObject;
    ColliderRecord* c = queryIs0 ? PhysicsWorld::Impl::ColliderFor(w1->getCollisionObject(), index1)
                                 : PhysicsWorld::Impl::ColliderFor(w0->getCollisionObject(), index0);
    // One collider can give several contact points, but it is listed once.
    if (Wanted(c, mask, triggers) && std::find(out->begin(), out->end(), c->collider) == out->end())
      out->push_back(c->collider);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask, QueryTriggers triggers) {
  Vector3 dir = Normalize(direction);
  // Written as a negation so that a NaN distance is rejected along with zero and negative ones.
  if (dir == Vector3(0.0f) || !(maxDistance > 0)) return false;
  float reach = std::min(maxDistance, 1e6f);  // Bullet's ray test needs a finite end point
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  ClosestRay cb(layerMask, triggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hit) return false;
  // `dir` has unit length, so the fraction scales straight to world units: 0.25 of a reach of 20
  // is a distance of 5.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = Normalize(FromBt(cb.normal));
  hit.collider = cb.hit->collider;
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.transform = hit.collider->transform();
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, unsigned layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!(radius > 0)) return out;
  btSphereShape sphere(radius);
  // The probe is never added to the world; it lives only for this call, and its tag lets the
  // callback recognise it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setUserIndex(kQueryObject);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  SphereContacts cb(layerMask, triggers, &out);
  impl_->world.contactTest(&probe, cb);
  return out;
}

}  // namespace engine
