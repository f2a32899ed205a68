#include "engine/physics/PhysicsDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <new>

namespace engine::physics {

namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) {
  return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Bullet's own algorithms for these pairs never run EPA. (Its sphere-box algorithm is switched
// off in the default configuration, so a coin's sphere in a gate's box goes through GJK and EPA.)
bool CheapPair(int a, int b) {
  return a == b && (a == SPHERE_SHAPE_PROXYTYPE || a == BOX_SHAPE_PROXYTYPE);
}

// Whether a world point lies inside a box, sphere or capsule (margins included); false for any
// other shape, which then takes GJK.
bool Contains(const btCollisionShape* shape, const btTransform& pose, const btVector3& world) {
  const btVector3 p = pose.invXform(world);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return btFabs(p.x()) < h.x() && btFabs(p.y()) < h.y() && btFabs(p.z()) < h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      return p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const int up = capsule->getUpAxis();
      btVector3 q = p;
      q[up] -= btMax(-capsule->getHalfHeight(), btMin(capsule->getHalfHeight(), p[up]));
      return q.length2() < capsule->getRadius() * capsule->getRadius();
    }
    default:
      return false;
  }
}

// The origin of a box, sphere or capsule lies inside it.
bool OriginInside(const btCollisionShape* shape) {
  const int type = shape->getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// Whether GJK produced a separation, and how large.
struct Separation final : btDiscreteCollisionDetectorInterface::Result {
  bool found = false;
  btScalar distance = 0;
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    found = true;
    distance = depth;
  }
};

class TriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1)
      : btActivatingCollisionAlgorithm(ci, body0, body1) {}
  ~TriggerOverlapAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* resultOut) override {

    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    resultOut->setPersistentManifold(manifold_);
    auto* a = static_cast<const btConvexShape*>(body0->getCollisionShape());
    auto* b = static_cast<const btConvexShape*>(body1->getCollisionShape());
    // One shape's origin inside the other: they overlap by at least that shape's own thickness
    // around it, which GJK would find too (a coin in a gate's box, a limb in a coin).
    const btTransform& ta = body0->getWorldTransform();
    const btTransform& tb = body1->getWorldTransform();
    if ((OriginInside(a) && Contains(b, tb, ta.getOrigin())) || (OriginInside(b) && Contains(a, ta, tb.getOrigin()))) {
      if (manifold_->getNumContacts() == 0) resultOut->addContactPoint(btVector3(0, 1, 0), tb.getOrigin(), 0);
      return;
    }
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(a, b, &simplex, nullptr);  // no penetration solver: overlap ends GJK
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = body0->getWorldTransform();
    input.m_transformB = body1->getWorldTransform();
    Separation separation;
    gjk.getClosestPoints(input, separation, info.m_debugDraw);
    const bool touching = !separation.found || separation.distance < manifold_->getContactBreakingThreshold();
    if (!touching) {
      if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
      return;
    }
    if (manifold_->getNumContacts() > 0) return;
    const btVector3 centre = input.m_transformB.getOrigin();
    resultOut->addContactPoint(btVector3(0, 1, 0), centre, separation.found ? separation.distance : 0);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // triggers are never swept
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

// A pair whose narrow phase has run (its manifold exists: creating it later would change the
// order of the dispatcher's manifolds, and with it the solver's) and holds no point.
bool RanAndEmpty(btCollisionAlgorithm* algorithm) {
  if (!algorithm) return false;
  static btManifoldArray manifolds;  // kept: the steps run on one thread, and it would allocate
  manifolds.resize(0);
  algorithm->getAllContactManifolds(manifolds);
  if (manifolds.size() == 0) return false;
  for (int i = 0; i < manifolds.size(); ++i)
    if (manifolds[i]->getNumContacts() > 0) return false;
  return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  auto* ba = static_cast<const ShapeBound*>(a->getCollisionShape()->getUserPointer());
  auto* bb = static_cast<const ShapeBound*>(b->getCollisionShape()->getUserPointer());
  if (ba && bb) {
    const btVector3 ca = a->getWorldTransform() * ba->centre;
    const btVector3 cb = b->getWorldTransform() * bb->centre;
    // Either shape's threshold bounds the manifold's, which is the smaller of the two; the
    // margin covers rounding.
    const btScalar reach = ba->radius + bb->radius + std::max(ba->breakingThreshold, bb->breakingThreshold);
    const btScalar limit = reach * btScalar(1.001) + btScalar(1e-3);
    if ((ca - cb).length2() > limit * limit && RanAndEmpty(pair.m_algorithm)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&NearCallback);
}

void PhysicsDispatcher::Describe(btCollisionShape& shape, ShapeBound& bound) {
  shape.setUserPointer(nullptr);
  if (!shape.isConvex()) return;
  shape.getBoundingSphere(bound.centre, bound.radius);  // around the shape's box, margins included
  bound.breakingThreshold = shape.getContactBreakingThreshold(gContactBreakingThreshold);
  shape.setUserPointer(&bound);
}

btCollisionAlgorithm* PhysicsDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType queryType) {
  const btCollisionShape* a = body0->getCollisionShape();
  const btCollisionShape* b = body1->getCollisionShape();
  if (queryType == BT_CONTACT_POINT_ALGORITHMS && !sharedManifold && (IsTrigger(body0) || IsTrigger(body1)) &&
      a->isConvex() && b->isConvex() && !CheapPair(a->getShapeType(), b->getShapeType())) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = nullptr;
    return new (allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm))) TriggerOverlapAlgorithm(ci, body0, body1);
  }
  return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

}  // namespace engine::physics
