/*
 * Decides for each new pair whether Bullet's own algorithm or a GJK-only overlap test handles it.
 * The test is created once in findAlgorithm and then run by Bullet through processCollision while
 * the pair lasts. Its answer is a manifold holding one point or none, so code that reads manifolds
 * meets triggers in the same form as solid contacts.
 */
#include "engine/physics/TriggerDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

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

// Whether GJK produced a separation, and how large.
struct Separation final : btDiscreteCollisionDetectorInterface::Result {
  // Stays false when GJK reports no distance, which processCollision takes as overlap.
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
    // The manifold belongs to this algorithm; unless released it would stay in the dispatcher's
    // list after the pair is gone.
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* resultOut) override {

    // Kept between steps, because its contact count is the memory of whether the pair was already
    // touching.
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    resultOut->setPersistentManifold(manifold_);
    // The casts hold because findAlgorithm admits only convex shapes here.
    auto* a = static_cast<const btConvexShape*>(body0->getCollisionShape());
    auto* b = static_cast<const btConvexShape*>(body1->getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(a, b, &simplex, nullptr);  // no penetration solver: overlap ends GJK
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = body0->getWorldTransform();
    input.m_transformB = body1->getWorldTransform();
    Separation separation;
    gjk.getClosestPoints(input, separation, info.m_debugDraw);
    // With a threshold of 0.02, a gap of 0.01 touches and one of 0.05 does not.
    const bool touching = !separation.found || separation.distance < manifold_->getContactBreakingThreshold();
    if (!touching) {
      if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
      return;
    }
    // The point from an earlier step stays as it is, so a lasting touch never gathers more points.
    if (manifold_->getNumContacts() > 0) return;
    const btVector3 centre = input.m_transformB.getOrigin();
    // Normal and position are placeholders. The depth must not exceed the breaking threshold, or
    // Bullet would drop the point; overlap passes 0.
    resultOut->addContactPoint(btVector3(0, 1, 0), centre, separation.found ? separation.distance : 0);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // A fraction of 1 means no hit within the step.
    return 1;  // triggers are never swept
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType queryType) {
  const btCollisionShape* a = body0->getCollisionShape();
  const btCollisionShape* b = body1->getCollisionShape();
  // Closest-point queries need real distances, and a manifold passed in belongs to the caller, so
  // both go to Bullet.
  if (queryType == BT_CONTACT_POINT_ALGORITHMS && !sharedManifold && (IsTrigger(body0) || IsTrigger(body1)) &&
      a->isConvex() && b->isConvex() && !CheapPair(a->getShapeType(), b->getShapeType())) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = nullptr;
    // Bullet ends an algorithm with an explicit destructor call and hands the memory back to the
    // dispatcher, so it has to come from the dispatcher's allocator.
    return new (allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm))) TriggerOverlapAlgorithm(ci, body0, body1);
  }
  return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

}  // namespace engine::physics
