/*
 * Runs the simulation step and keeps engine components and Bullet objects in agreement. Components
 * are linked to records in Impl; adding, removing or marking one only sets flags, and ApplyPending
 * later turns those into Bullet bodies, collision objects and constraints. Simulate fixes the
 * order: pending changes, transforms in, one tick, transforms out, broken joints, contacts. A
 * body's Bullet pose is its object pose times a principal-axis offset, so both directions of the
 * pose sync must use the same offset. Transform version numbers tell moves made by game code from
 * the poses physics wrote itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

using namespace physics;

namespace {

// Bullet's callbacks are process-wide: route them to the world that is stepping.
PhysicsWorld::Impl* gStepping = nullptr;

// Simulate sets gStepping just around stepSimulation, so a contact that starts at another time is
// ignored here.
void ContactStarted(btPersistentManifold* const& m) {
  if (gStepping) gStepping->OnContactStarted(m);
}

// Friction and bounciness per collider, also for the parts of a compound body.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
  // The child index picks out the part of a compound body that was touched, so two parts of one
  // body can have different materials.
  ColliderRecord* a = PhysicsWorld::Impl::ColliderFor(w0->getCollisionObject(), index0);
  ColliderRecord* b = PhysicsWorld::Impl::ColliderFor(w1->getCollisionObject(), index1);
  if (a && b && a->collider && b->collider) {
    // Plain averages replace the values Bullet combined itself: frictions 0.2 and 0.6 give 0.4.
    cp.m_combinedFriction = 0.5f * (a->collider->friction() + b->collider->friction());
    cp.m_combinedRestitution = 0.5f * (a->collider->bounciness() + b->collider->bounciness());
  }
  return true;
}

void PreTickCallback(btDynamicsWorld* w, btScalar dt) {
  static_cast<PhysicsWorld::Impl*>(w->getWorldUserInfo())->PreTick(dt);
}
void PostTickCallback(btDynamicsWorld* w, btScalar) { static_cast<PhysicsWorld::Impl*>(w->getWorldUserInfo())->PostTick(); }

// Counts ancestors: a root gives 0 and its grandchild 2. ApplyPending sorts by this number so that
// parents are written before children.
int Depth(const Transform* t) {
  int d = 0;
  for (t = t->Parent(); t; t = t->Parent()) ++d;
  return d;
}

// Uses the bounding box rather than the true volume, so a sphere of radius 1 counts as about 8.
// That is enough for sharing out mass, and the tiny floor keeps flat shapes from giving a zero
// divisor.
float ShapeVolume(const btCollisionShape& s) {
  btVector3 lo, hi;
  s.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 e = hi - lo;
  return std::max(e.x() * e.y() * e.z(), 1e-9f);
}

// An infinite or NaN limit falls back to 7, and a negative one becomes 0, which stops all spin.
float AngularCap(const Rigidbody& rb) {
  return std::isfinite(rb.maxAngularVelocity) ? std::max(rb.maxAngularVelocity, 0.0f) : 7.0f;
}

// Bullet calls ContactAdded only for objects that carry this flag, so bodies and standalone
// colliders both include it.
constexpr int kSolidFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

}  // namespace

// True when the collider needs its own collision object: it has no body, or it is a trigger and
// must not add to its body's solid shape.
bool ColliderRecord::Standalone() const { return !body || (collider && collider->isTrigger()); }

namespace physics {

namespace {
// Finds the body behind either kind of record; the user index says which type the user pointer
// has, so the two must be set together.
const BodyRecord* OwnerBody(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyRecord) return static_cast<const BodyRecord*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderRecord) return static_cast<const ColliderRecord*>(o->getUserPointer())->body;
  return nullptr;
}
}  // namespace

// Decides whether a pair reaches the narrow phase, using only numbers stored on the Bullet
// objects: user index 3 holds the motion class and trigger bit, user index 2 the layer.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  int c0 = o0->getUserIndex3(), c1 = o1->getUserIndex3();
  int m0 = c0 & 3, m1 = c1 & 3;
  bool trigger = (c0 | c1) & kTriggerBit;
  // A pair needs a dynamic side, or a trigger plus one side that is not static. Two kinematic
  // solids are therefore rejected, while a kinematic body and a static trigger pass.
  if (!(m0 == kDynamic || m1 == kDynamic || (trigger && (m0 != kStatic || m1 != kStatic)))) return false;
  // A body's own triggers never meet the body.
  if (trigger && (m0 != kStatic || m1 != kStatic)) {
    const BodyRecord* b0 = OwnerBody(o0);
    if (b0 && b0 == OwnerBody(o1)) return false;
  }
  // The ignore table is kept symmetric by IgnoreLayerCollision, so one lookup covers both orders.
  // The mask keeps the row index and the shift within 0..31.
  int l0 = o0->getUserIndex2() & 31, l1 = o1->getUserIndex2() & 31;
  return !(((*ignore)[l0] >> l1) & 1u);
}

btTransform ObjectPose(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

// Scale moves the centre but is not part of the returned pose; it is built into the shape by
// BuildColliderShape.
btTransform ColliderPose(const Collider& c) {
  const Transform& t = *c.transform();
  return ToBt(t.TransformPoint(c.center()), t.Rotation());
}

}  // namespace physics

PhysicsWorld::Impl::Impl(PhysicsWorld* o) : owner(o) {
  filter.ignore = &ignore;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static colliders are refreshed by hand when their transform moves.
  world.setForceUpdateAllAabbs(false);
  // The last argument selects the slot: true runs before the tick, false after it. Both callbacks
  // find this Impl again through the world's user info.
  world.setInternalTickCallback(&PreTickCallback, this, true);
  world.setInternalTickCallback(&PostTickCallback, this, false);
  gContactStartedCallback = &ContactStarted;
  gContactAddedCallback = &ContactAdded;
}

// Components are unlinked first because they may outlive the records. Constraints then leave
// before the bodies they refer to.
PhysicsWorld::Impl::~Impl() {
  DetachAll();
  for (auto& j : joints) RemoveConstraint(*j);
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->body.get());
  for (auto& c : colliders) RemoveStandalone(*c);
}

void PhysicsWorld::Impl::DetachAll() {
  for (auto& b : bodies)
    if (b->rigidbody) {
      b->rigidbody->world_ = nullptr;
      b->rigidbody->record_ = nullptr;
      b->rigidbody = nullptr;
    }
  for (auto& c : colliders)
    if (c->collider) {
      c->collider->world_ = nullptr;
      c->collider->record_ = nullptr;
      c->collider = nullptr;
    }
  for (auto& j : joints)
    if (j->joint) {
      j->joint->world_ = nullptr;
      j->joint->record_ = nullptr;
      j->joint = nullptr;
    }
}

// ---- queued changes ----

void PhysicsWorld::Impl::ApplyPending() {
  // The order in this function matters: constraints, dead records, attachments, shapes, bodies,
  // then joints, because each stage uses results of the one before.
  if (anyDead) DropPairsOfDead();
  // Constraints go before the bodies they hold.
  for (auto& j : joints) {
    // The a and b links are set only while a constraint exists, so a link whose rigidbody is null
    // means the body was removed after the joint was built.
    bool aGone = j->a && !j->a->rigidbody;
    bool bGone = j->b && !j->b->rigidbody;
    bool connectedChanged = j->joint && j->constraint && j->joint->connectedBody.Get() != (j->b ? j->b->rigidbody : nullptr);
    if (!j->joint || aGone || bGone || connectedChanged) {
      // Remembers that the other body vanished. Otherwise an empty connectedBody would make
      // BuildJoint pin the joint to the world instead.
      if (bGone) j->orphaned = true;
      RemoveConstraint(*j);
      if (j->joint) j->dirty = true;
    }
  }
  if (anyDead) {
    std::erase_if(joints, [](auto& j) { return !j->joint; });
    // A removed solid collider was part of its body's shape, so the body must be rebuilt without
    // it.
    for (auto& c : colliders)
      if (!c->collider) {
        RemoveStandalone(*c);
        if (c->body) c->body->dirty = true;
      }
    for (auto& b : bodies)
      if (!b->rigidbody && b->inWorld) {
        world.removeRigidBody(b->body.get());
        b->inWorld = false;
      }
    // Colliders let go of dead bodies before those records are erased, or they would keep dangling
    // pointers. Being dirty, they are then set up again on their own or under another body.
    for (auto& c : colliders)
      if (c->body && !c->body->rigidbody) {
        c->body = nullptr;
        c->dirty = true;
      }
    std::erase_if(colliders, [](auto& c) { return !c->collider; });
    std::erase_if(bodies, [](auto& b) { return !b->rigidbody; });
    anyDead = false;
    attachDirty = orderDirty = aboveDirty = true;
  }
  if (attachDirty) ResolveAttachments();
  for (auto& c : colliders)
    if (c->dirty) {
      c->dirty = false;
      BuildColliderShape(*c);
      // A collider can switch between having its own object and being a body part, for instance
      // when its trigger setting changes, so both directions are handled here.
      if (c->Standalone())
        SetupStandalone(*c);
      else
        RemoveStandalone(*c);
      if (c->body) c->body->dirty = true;
    }
  bool rebuilt = false;
  for (auto& b : bodies)
    if (b->dirty) {
      RebuildBody(*b);
      rebuilt = true;
    }
  // Gives joints that could not be built earlier another try, such as one whose connected body has
  // only now entered the world.
  if (rebuilt || attachDirty)
    for (auto& j : joints)
      if (!j->constraint) j->dirty = true;
  attachDirty = false;
  for (auto& j : joints)
    if (j->dirty) BuildJoint(*j);
  if (orderDirty) {
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    // PullTransforms sets world poses in this order; writing a parent after its child would drag
    // the child away from its own physics pose.
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
    orderDirty = false;
  }
}

void PhysicsWorld::Impl::ResolveAttachments() {
  for (auto& c : colliders) {
    BodyRecord* found = nullptr;
    // Only a body registered with this world counts; otherwise the collider is treated as having
    // none.
    if (auto* rb = c->collider->GetComponentInParent<Rigidbody>(true); rb && rb->world_ == owner) found = rb->record_;
    if (found != c->body) {
      // Both the body that loses the collider and, through the dirty collider, the one that gains
      // it are rebuilt.
      if (c->body) c->body->dirty = true;
      c->body = found;
      c->dirty = true;
    }
  }
}

void PhysicsWorld::Impl::BuildColliderShape(ColliderRecord& c) {
  Collider& col = *c.collider;
  col.center_ = col.Checked(col.center_, Vector3(0.0f), "center");
  Vector3 scale = col.transform()->LossyScale();
  c.shape = c.collider->CreateShape(scale);
  if (c.shape) PhysicsDispatcher::Describe(*c.shape, c.bound);
  c.shapeScale = scale;
  // The collision object holds a raw pointer to its shape and has to follow the replacement at
  // once. Solid body parts get theirs in RebuildBody.
  if (c.object) c.object->setCollisionShape(c.shape.get());
}

void PhysicsWorld::Impl::SetupStandalone(ColliderRecord& c) {
  // Taking the object out and adding it again makes Bullet register it afresh with its new flags,
  // shape and bounds.
  if (c.objectInWorld) {
    world.removeCollisionObject(c.object.get());
    c.objectInWorld = false;
  }
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  o.setUserPointer(&c);
  o.setUserIndex(kColliderRecord);
  int flags = kSolidFlags;
  int motion = kStatic;
  if (c.body) {
    // Rides on a body: moved by hand each step like a kinematic object.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // The object is flagged kinematic for Bullet, but the filter sees the motion class of its
    // body, so a trigger on a dynamic body still meets static colliders.
    motion = c.body->rigidbody->isKinematic() ? kKinematic : kDynamic;
    o.setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o.setActivationState(ISLAND_SLEEPING);
  }
  if (c.collider->isTrigger()) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    motion |= kTriggerBit;
  }
  o.setCollisionFlags(flags);
  o.setUserIndex3(motion);
  c.layer = c.collider->gameObject()->Layer();
  o.setUserIndex2(c.layer);
  o.setFriction(c.collider->friction());
  o.setRestitution(c.collider->bounciness());
  o.setWorldTransform(ColliderPose(*c.collider));
  // Records which transform state the object matches, so PushTransforms skips it until the
  // transform changes again.
  c.version = c.collider->transform()->Version();
  world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.objectInWorld = true;
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderRecord& c) {
  if (c.objectInWorld) world.removeCollisionObject(c.object.get());
  c.objectInWorld = false;
}

// Used before a body leaves the world for a rebuild. The joints are only marked here; ApplyPending
// builds them again once all bodies are back.
void PhysicsWorld::Impl::DetachJoints(const BodyRecord* b) {
  for (auto& j : joints)
    if (j->constraint && (j->a == b || j->b == b)) {
      RemoveConstraint(*j);
      j->dirty = true;
    }
}

// Brings one body up to date with its component and colliders. The btRigidBody itself is created
// once and reused, so velocity survives a rebuild; shape, mass, flags and pose are set anew.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
  b.dirty = false;
  Rigidbody& rb = *b.rigidbody;
  bool first = !b.body;
  if (b.inWorld) {
    DetachJoints(&b);
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  b.parts.clear();
  // Triggers are left out, since they have their own objects and must not affect mass or solid
  // contact.
  for (auto& c : colliders)
    if (c->body == &b && !c->Standalone()) b.parts.push_back(c.get());

  const Transform& t = *rb.transform();
  btTransform objectPose = ObjectPose(t);
  btTransform objectInv = objectPose.inverse();
  if (!std::isfinite(rb.mass_) || rb.mass_ <= 0) {
    Log::Warning("Rigidbody on \"{}\": mass {} is not a positive number; using 1", rb.name(), rb.mass_);
    rb.mass_ = 1;
  }
  // Bullet treats zero mass as immovable, which is how a kinematic body is expressed.
  float mass = rb.isKinematic() ? 0.0f : rb.mass();
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = nullptr;
  b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
  if (b.parts.size() == 1) {
    // One part: the body is that shape itself, centred on it, as hand-written Bullet would do.
    b.SetPrincipal(objectInv * ColliderPose(*b.parts[0]->collider));
    shape = b.parts[0]->shape.get();
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  } else if (b.parts.empty()) {
    b.SetPrincipal(btTransform::getIdentity());
    shape = b.compound.get();
    // Without colliders there is no shape to derive inertia from; a mass of 12 gives 2 on each
    // axis.
    inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube
  } else {
    std::vector<btTransform> locals;
    std::vector<btScalar> masses;
    float volume = 0;
    for (auto* p : b.parts) volume += ShapeVolume(*p->shape);
    for (auto* p : b.parts) {
      locals.push_back(objectInv * ColliderPose(*p->collider));
      // Mass is shared by bounding volume: mass 10 over volumes 1 and 4 gives 2 and 8. The small
      // minimum keeps the total above zero for kinematic bodies, because Bullet divides by it when
      // finding the centre.
      masses.push_back(std::max(mass, 1e-6f) * ShapeVolume(*p->shape) / volume);
    }
    btCompoundShape probe(false, static_cast<int>(b.parts.size()));
    for (size_t i = 0; i < b.parts.size(); ++i) probe.addChildShape(locals[i], b.parts[i]->shape.get());
    btTransform principal;
    probe.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    b.SetPrincipal(principal);
    const btTransform& inv = b.principalInverse;
    // Bullet takes a body's origin as its centre of mass, so the parts are placed again relative
    // to the principal frame.
    for (size_t i = 0; i < b.parts.size(); ++i) b.compound->addChildShape(inv * locals[i], b.parts[i]->shape.get());
    shape = b.compound.get();
    if (mass == 0) inertia.setZero();
  }

  if (first) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyRecord);
  }
  btRigidBody& body = *b.body;
  body.setCollisionShape(shape);
  body.setMassProps(mass, inertia);
  // setMassProps has just set or cleared the static bit according to the mass, so that bit is
  // carried over while the others are rewritten.
  int flags = (body.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) | kSolidFlags;
  if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
  if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
  body.updateInertiaTensor();
  // Bullet's own damping stays off because PreTick applies drag and angularDrag; using both would
  // slow the body twice.
  body.setDamping(0, 0);
  body.forceActivationState(rb.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  // Converts the object pose to the body pose; PullTransforms undoes it with principalInverse.
  btTransform pose = objectPose * b.principal;
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  b.rotation = ToBt(NormalizeQ(t.Rotation()));
  b.version = t.Version();
  b.depth = Depth(&t);
  b.layer = rb.gameObject()->Layer();
  body.setUserIndex2(b.layer);
  body.setUserIndex3(rb.isKinematic() ? kKinematic : kDynamic);
  if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // The smallest half extent sets the scale: a cube of side 1 gives r = 0.5, so sweeping starts
    // above 0.25 of motion per tick, with a sphere of radius 0.4. The 0.01 floor keeps thin shapes
    // from turning it off.
    float r = std::max(std::min({half.x(), half.y(), half.z()}), 0.01f);
    body.setCcdMotionThreshold(r * 0.5f);
    body.setCcdSweptSphereRadius(r * 0.8f);
  } else {
    body.setCcdMotionThreshold(0);
  }
  if (rb.isKinematic()) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else if (first) {
    // Pending velocities apply only when the body is first created; on later rebuilds the reused
    // body already has its current ones.
    body.setLinearVelocity(ToBt(rb.pendingVelocity_));
    body.setAngularVelocity(ToBt(rb.pendingAngular_));
  }
  world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
  if (!rb.isKinematic()) {
    body.applyCentralForce(ToBt(rb.pendingForce_));
    body.applyTorque(ToBt(rb.pendingTorque_));
    body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
  }
  // Cleared for kinematic bodies too, so forces queued while kinematic do not fire when the body
  // becomes dynamic.
  rb.pendingForce_ = rb.pendingTorque_ = rb.pendingTorqueImpulse_ = Vector3(0.0f);
  // Triggers riding on this body take its new motion class.
  for (auto& c : colliders)
    if (c->body == &b && c->Standalone() && c->objectInWorld) SetupStandalone(*c);
}

// Can be called with no constraint. Clearing a and b keeps the joint from referring to body
// records that may be erased next.
void PhysicsWorld::Impl::RemoveConstraint(JointRecord& j) {
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

// Builds the constraint from the current poses, so the bodies' relative placement at this moment
// becomes the joint's rest position. An early return leaves no constraint, and ApplyPending may
// try again later.
void PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
  j.dirty = false;
  RemoveConstraint(j);
  Joint& joint = *j.joint;
  if (joint.broken_ || (j.orphaned && !joint.connectedBody)) return;
  j.orphaned = false;
  auto* own = joint.GetComponent<Rigidbody>();
  if (!own || own->world_ != owner || !own->record_ || !own->record_->inWorld) {
    if (!own) Log::Warning("Joint on \"{}\" has no Rigidbody on its object; it holds nothing", joint.name());
    return;
  }
  BodyRecord* a = own->record_;
  BodyRecord* b = nullptr;
  if (Rigidbody* other = joint.connectedBody.Get()) {
    if (other->world_ != owner || !other->record_ || !other->record_->inWorld) return;
    b = other->record_;
    if (b == a) {
      Log::Warning("Joint on \"{}\" is connected to its own body; it holds nothing", joint.name());
      return;
    }
  }
  const Transform& t = *joint.transform();
  Vector3 x = Normalize(t.TransformDirection(joint.axis));
  if (x == Vector3(0.0f)) x = t.Right();
  Vector3 z = t.TransformDirection(joint.swingAxis);
  // Removes the part of the swing axis that lies along x. With x = (1,0,0) and swing (1,1,0), z
  // becomes (0,1,0) and y becomes (0,0,-1), a right-handed frame.
  z = Normalize(z - x * Dot(z, x));
  // A swing axis parallel to x leaves nothing, so another is derived from up, or from right when x
  // is itself nearly vertical.
  if (z == Vector3(0.0f)) z = Normalize(Cross(x, std::abs(x.y) < 0.9f ? kUp : kRight));
  Vector3 y = Cross(z, x);
  // Bullet takes the matrix row by row, which puts x, y and z in the columns.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btTransform frame(basis, ToBt(t.TransformPoint(joint.anchor)));
  btTransform frameA = a->body->getWorldTransform().inverse() * frame;
  // With no second body the frame stays in world space, so the joint holds its body to a fixed
  // point.
  btTransform frameB = b ? b->body->getWorldTransform().inverse() * frame : frame;
  j.constraint = joint.CreateConstraint(*a->body, b ? b->body.get() : nullptr, frameA, frameB);
  if (!j.constraint) return;
  // Bullet compares impulses, so the force is multiplied by the step: 100 with a step of 0.02
  // gives 2. An infinite force leaves the joint unbreakable.
  if (std::isfinite(joint.breakForce)) j.constraint->setBreakingImpulseThreshold(joint.breakForce * lastStep);
  // The true argument turns off collision between the two linked bodies.
  world.addConstraint(j.constraint.get(), true);
  j.a = a;
  j.b = b;
}

// ---- pose sync ----

void PhysicsWorld::Impl::PushTransforms() {
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    if (!b.inWorld) continue;
    btRigidBody& body = *b.body;
    Transform& t = *b.rigidbody->transform();
    // Only the world transform is set, so Bullet can work out a kinematic body's velocity from the
    // distance to its previous pose and push what it touches. The teleport branch sets both poses
    // and so implies no such velocity.
    if (b.hasMoveTarget) {
      body.setWorldTransform(b.moveTarget);
      body.activate(true);
    } else if (t.Version() != b.version) {
      b.rotation = ToBt(NormalizeQ(t.Rotation()));
      btTransform pose = ObjectPose(t) * b.principal;
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      b.version = t.Version();
    }
    if (int layer = b.rigidbody->gameObject()->Layer(); layer != b.layer) {
      b.layer = layer;
      body.setUserIndex2(layer);
      world.getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
    }
  }
  for (auto& cp : colliders) {
    ColliderRecord& c = *cp;
    if (!c.objectInWorld) continue;
    const Transform& t = *c.collider->transform();
    if (t.Version() != c.version) {
      c.version = t.Version();
      // Scale is part of the shape, so a change needs a new one; a plain move only needs a new
      // pose and bounds.
      if (t.LossyScale() != c.shapeScale) {
        BuildColliderShape(c);
        SetupStandalone(c);
      } else {
        c.object->setWorldTransform(ColliderPose(*c.collider));
        world.updateSingleAabb(c.object.get());
      }
    }
    if (int layer = c.collider->gameObject()->Layer(); layer != c.layer) {
      c.layer = layer;
      c.object->setUserIndex2(layer);
      world.getPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(), &dispatcher);
    }
  }
}

void PhysicsWorld::Impl::PullTransforms() {
  for (BodyRecord* b : writeOrder) {
    if (!b->inWorld || !b->rigidbody) continue;
    // Bodies that did not move keep their transforms untouched, so sleeping ones cost no writes
    // and change no versions.
    bool moved = b->rigidbody->isKinematic() ? b->hasMoveTarget : b->body->isActive();
    if (!moved) continue;
    const btTransform& physics = b->body->getWorldTransform();
    btTransform pose = physics * b->principalInverse;
    Transform& t = *b->rigidbody->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(b->FollowRotation(pose.getBasis())));
    b->poseInTransform = true;
    b->poseVersion = t.Version();
    b->writtenPose = physics;
    b->kept = false;
  }
  // Versions only after every write: moving a parent body moves its children's transforms too.
  for (BodyRecord* b : writeOrder) {
    if (!b->inWorld || !b->rigidbody) continue;
    b->version = b->rigidbody->transform()->Version();
    // A move target lasts for one step and must be requested again for the next.
    b->hasMoveTarget = false;
  }
}

void PhysicsWorld::Impl::PreTick(float dt) {
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    if (!b.inWorld) continue;
    btRigidBody& body = *b.body;
    const Rigidbody& rb = *b.rigidbody;
    if (!rb.isKinematic() && body.isActive()) {
      btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
      // Dividing instead of subtracting means drag never reverses the motion, however large it is:
      // speed 10 with drag 1 and dt 0.02 becomes about 9.80.
      if (rb.drag > 0) v /= 1 + dt * rb.drag;
      if (rb.angularDrag > 0) w /= 1 + dt * rb.angularDrag;
      float cap = AngularCap(rb);
      if (w.length2() > cap * cap) w *= cap / w.length();
      body.setLinearVelocity(v);
      body.setAngularVelocity(w);
    }
    // Taken after drag and the spin limit but before the solver, so these values show the motion
    // before this tick's contacts change it.
    b.preLinear = body.getLinearVelocity();
    b.preAngular = body.getAngularVelocity();
    b.preCenter = body.getCenterOfMassPosition();
  }
}

// Contacts and joints can raise the spin again during the tick, so the limit is applied a second
// time: with a cap of 7, a spin of 14 is halved.
void PhysicsWorld::Impl::PostTick() {
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    if (!b.inWorld || b.rigidbody->isKinematic()) continue;
    btVector3 w = b.body->getAngularVelocity();
    float cap = AngularCap(*b.rigidbody);
    if (w.length2() > cap * cap) b.body->setAngularVelocity(w * (cap / w.length()));
  }
}

void PhysicsWorld::Impl::CheckBrokenJoints() {
  // Bullet disables a constraint whose impulse passed its threshold, which is the sign looked for
  // here. Setting broken_ keeps BuildJoint from restoring it while the component still exists.
  for (auto& j : joints)
    if (j->constraint && !j->constraint->isEnabled() && j->joint && !j->joint->broken_) {
      j->joint->broken_ = true;
      RemoveConstraint(*j);
      Log::Info("Joint on \"{}\" broke", j->joint->name());
      Destroy(j->joint);
    }
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}

PhysicsWorld::~PhysicsWorld() {
  // Withdraws the published pointer only if it is this world, so destroying an old world does not
  // unset its successor.
  if (Physics::World() == this) Physics::SetWorld(nullptr);
}

void PhysicsWorld::Simulate(float step) {
  Impl& s = *impl_;
  if (s.stepping) {
    Log::Error("Physics::Simulate called from inside a physics step; ignored");
    return;
  }
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(step > 0) || !std::isfinite(step)) return;
  s.stepping = true;
  // Must precede ApplyPending, because BuildJoint uses it to turn break forces into impulses.
  s.lastStep = step;
  s.ApplyPending();
  s.PushTransforms();
  s.KeepPreviousPoses();
  s.started.clear();
  gStepping = &s;
  const auto started = std::chrono::steady_clock::now();
  // Zero substeps makes Bullet advance by exactly this step in one tick, with no accumulator of
  // its own.
  s.world.stepSimulation(step, 0, step);
  s.stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  gStepping = nullptr;
  s.PullTransforms();
  s.CheckBrokenJoints();
  s.CollectContacts();
  s.DeliverContacts();
  // Stays set until contacts are delivered, so a contact callback that calls Simulate is refused.
  s.stepping = false;
}

Vector3 PhysicsWorld::Gravity() const { return physics::FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->world.setGravity(ToBt(g));
  // Bodies that opted out of gravity are put back to zero after the world value changes.
  for (auto& b : impl_->bodies)
    if (b->inWorld && b->rigidbody && !b->rigidbody->useGravity()) b->body->setGravity(btVector3(0, 0, 0));
}
int PhysicsWorld::SolverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = std::max(n, 1); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning("IgnoreLayerCollision: layers {} and {} are outside 0..31", a, b);
    return;
  }
  // Sets one direction of the pair: ignoring layers 3 and 5 sets bit 5 in row 3, and the second
  // call sets bit 3 in row 5.
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->ignore[x] |= 1u << y;
    else
      impl_->ignore[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Existing pairs are dropped; the broadphase asks the filter again.
  auto& objects = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (int l = objects[i]->getUserIndex2(); l == a || l == b)
      impl_->world.getPairCache()->cleanProxyFromPairs(objects[i]->getBroadphaseHandle(), &impl_->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->ignore[a] >> b) & 1u;
}

double PhysicsWorld::StepSeconds() const { return impl_->stepSeconds; }
int PhysicsWorld::CollisionObjectCount() const { return impl_->world.getNumCollisionObjects(); }
int PhysicsWorld::ConstraintCount() const { return impl_->world.getNumConstraints(); }
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return impl_->world; }

// Only creates the record and links it both ways; Bullet sees the body at the next ApplyPending. A
// second call for a registered body does nothing.
void PhysicsWorld::Add(Rigidbody* rb) {
  if (rb->record_) return;
  auto r = std::make_unique<BodyRecord>();
  r->rigidbody = rb;
  r->id = impl_->nextId++;
  rb->world_ = this;
  rb->record_ = r.get();
  impl_->bodies.push_back(std::move(r));
  impl_->attachDirty = impl_->orderDirty = impl_->aboveDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* rb) {
  if (!rb->record_) return;
  // Keep the pending velocity so a re-enabled body carries on.
  if (rb->record_->inWorld) {
    rb->pendingVelocity_ = FromBt(rb->record_->body->getLinearVelocity());
    rb->pendingAngular_ = FromBt(rb->record_->body->getAngularVelocity());
  }
  // The record stays in the list without its component, because Bullet may still hold the body;
  // ApplyPending takes it out and erases it. Adding the component again before then makes a new
  // record.
  rb->record_->rigidbody = nullptr;
  rb->record_ = nullptr;
  rb->world_ = nullptr;
  impl_->anyDead = impl_->attachDirty = true;
}

void PhysicsWorld::Add(Collider* c) {
  if (c->record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = c;
  r->id = impl_->nextId++;
  c->world_ = this;
  c->record_ = r.get();
  impl_->colliders.push_back(std::move(r));
  impl_->attachDirty = true;
}

// Unlinks at once but leaves the shape and collision object in place until ApplyPending, so a
// removal during contact delivery does not free them under the caller.
void PhysicsWorld::Remove(Collider* c) {
  if (!c->record_) return;
  c->record_->collider = nullptr;
  c->record_ = nullptr;
  c->world_ = nullptr;
  impl_->anyDead = true;
}

void PhysicsWorld::Add(Joint* j) {
  if (j->record_) return;
  auto r = std::make_unique<JointRecord>();
  r->joint = j;
  j->world_ = this;
  j->record_ = r.get();
  impl_->joints.push_back(std::move(r));
}

// The constraint keeps existing until the next ApplyPending, which removes it before it touches
// any bodies.
void PhysicsWorld::Remove(Joint* j) {
  if (!j->record_) return;
  j->record_->joint = nullptr;
  j->record_ = nullptr;
  j->world_ = nullptr;
  impl_->anyDead = true;
}

// Without a record there is nothing to update, so changing a component that is not registered has
// no effect here.
void PhysicsWorld::MarkDirty(Rigidbody* rb) {
  if (rb->record_) rb->record_->dirty = true;
}
void PhysicsWorld::MarkDirty(Collider* c) {
  if (c->record_) c->record_->dirty = true;
}
void PhysicsWorld::MarkDirty(Joint* j) {
  if (j->record_) j->record_->dirty = true;
}
// Reparenting can give a collider a different owning body, so attachments are looked up again at
// the next step.
void PhysicsWorld::HierarchyChanged() { impl_->attachDirty = impl_->orderDirty = impl_->aboveDirty = true; }

}  // namespace engine
