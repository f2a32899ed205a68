// Contact reporting: the set of touching collider pairs after each step, diffed against the
// previous step's, plus pairs the contact-start callback saw that had already parted again.
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

using namespace physics;

namespace {

enum Phase { kEnter = 0, kStay = 1, kExit = 2 };

// Ordering by id makes (x, y) and (y, x) the same pair: ids 7 and 3 always give a = 3. Sorting,
// removing duplicates and comparing steps all depend on this.
ContactPair MakePair(ColliderRecord* x, ColliderRecord* y) {
  ContactPair p;
  p.a = x->id < y->id ? x : y;
  p.b = x->id < y->id ? y : x;
  p.trigger = x->collider->isTrigger() || y->collider->isTrigger();
  return p;
}

btVector3 VelocityAt(const ColliderRecord* c, const btVector3& p) {
  return c && c->body && c->body->inWorld ? c->body->VelocityAt(p) : btVector3(0, 0, 0);
}

}  // namespace

// An object made for one collider leads straight to its record. For a body, `index` is the child
// in its compound shape, so `parts` must keep the order of the children. An index out of range,
// such as -1 for no contact point, falls back to the first part.
ColliderRecord* PhysicsWorld::Impl::ColliderFor(const btCollisionObject* o, int index) {
  switch (o->getUserIndex()) {
    case kColliderRecord:
      return static_cast<ColliderRecord*>(o->getUserPointer());
    case kBodyRecord: {
      auto* b = static_cast<BodyRecord*>(o->getUserPointer());
      if (b->parts.empty()) return nullptr;
      if (index < 0 || index >= static_cast<int>(b->parts.size())) index = 0;
      return b->parts[index];
    }
    default:
      return nullptr;
  }
}

// Only notes the pair; the callbacks wait until DeliverContacts.
void PhysicsWorld::Impl::OnContactStarted(const btPersistentManifold* m) {
  int i0 = -1, i1 = -1;
  if (m->getNumContacts() > 0) {
    i0 = m->getContactPoint(0).m_index0;
    i1 = m->getContactPoint(0).m_index1;
  }
  ColliderRecord* a = ColliderFor(m->getBody0(), i0);
  ColliderRecord* b = ColliderFor(m->getBody1(), i1);
  if (a && b && a->collider && b->collider && a != b) started.push_back(MakePair(a, b));
}

// Fills two lists in the same order: `manifolds`, where a pair can occur several times, and
// `current`, where it occurs once. DeliverContacts walks them side by side.
void PhysicsWorld::Impl::CollectContacts() {
  manifolds.clear();
  current.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Bullet keeps a manifold while the bounding boxes overlap, even when nothing touches.
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& p = m->getContactPoint(0);
    ColliderRecord* c0 = ColliderFor(m->getBody0(), p.m_index0);
    ColliderRecord* c1 = ColliderFor(m->getBody1(), p.m_index1);
    if (!c0 || !c1 || !c0->collider || !c1->collider || c0 == c1) continue;
    ManifoldRef ref;
    ref.pair = MakePair(c0, c1);
    ref.manifold = m;
    ref.aIsBody0 = ref.pair.a == c0;
    manifolds.push_back(ref);
  }
  // Brings the manifolds of one pair together, which the duplicate check below needs as it
  // compares only with the last entry.
  std::stable_sort(manifolds.begin(), manifolds.end(), [](const ManifoldRef& x, const ManifoldRef& y) { return x.pair < y.pair; });
  for (const ManifoldRef& r : manifolds)
    if (current.empty() || !(current.back() == r.pair)) current.push_back(r.pair);
}

// A record whose collider is null is dead, but it is still read here and so must not be freed yet.
// The surviving side is queued for an exit without a partner; if both are dead, the pair goes
// silently.
void PhysicsWorld::Impl::DropPairsOfDead() {
  std::erase_if(previous, [&](const ContactPair& p) {
    bool aLive = p.a->collider, bLive = p.b->collider;
    if (aLive && bLive) return false;
    if (aLive) orphanExits.push_back({p.a, p.trigger});
    if (bLive) orphanExits.push_back({p.b, p.trigger});
    return true;
  });
}

void PhysicsWorld::Impl::DeliverContacts() {
  // Taken out first, so an exit queued by a callback lands in the fresh list and does not disturb
  // this loop.
  auto orphans = std::move(orphanExits);
  orphanExits.clear();
  for (const OrphanExit& o : orphans) Deliver(o.live, nullptr, o.trigger, kExit, nullptr, 0);

  size_t i = 0, j = 0, m = 0;
  while (i < previous.size() || j < current.size()) {
    // Merge of two sorted lists. With previous {A, B, D} and current {B, C}, A exits, B stays, C
    // enters and D exits.
    if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
      const ContactPair& p = previous[i++];
      Deliver(p.a, p.b, p.trigger, kExit, nullptr, 0);
      Deliver(p.b, p.a, p.trigger, kExit, nullptr, 0);
      continue;
    }
    bool stay = i < previous.size() && previous[i] == current[j];
    if (stay) ++i;
    const ContactPair& p = current[j++];
    while (m < manifolds.size() && manifolds[m].pair < p) ++m;
    // `m` never goes back, since manifolds are sorted like `current`; the range from `first` up to
    // `m` belongs to this pair.
    size_t first = m;
    while (m < manifolds.size() && manifolds[m].pair == p) ++m;
    Deliver(p.a, p.b, p.trigger, stay ? kStay : kEnter, manifolds.data() + first, m - first);
    Deliver(p.b, p.a, p.trigger, stay ? kStay : kEnter, manifolds.data() + first, m - first);
  }

  // Touched and parted within this step: the diff never saw them.
  if (!started.empty()) {
    std::sort(started.begin(), started.end());
    started.erase(std::unique(started.begin(), started.end()), started.end());
    for (const ContactPair& p : started) {
      // Pairs in either list were reported above. The search needs both sorted: `previous` is an
      // earlier `current`, and erasing dead pairs keeps its order.
      if (std::binary_search(current.begin(), current.end(), p) || std::binary_search(previous.begin(), previous.end(), p))
        continue;
      for (int phase : {kEnter, kExit}) {
        Deliver(p.a, p.b, p.trigger, phase, nullptr, 0);
        Deliver(p.b, p.a, p.trigger, phase, nullptr, 0);
      }
    }
  }
  // This step's pairs become the baseline for the next diff; CollectContacts clears the
  // swapped-out list.
  previous.swap(current);
}

// Tells one side of a pair, so callers run it once for each side. Receivers are the components on
// the collider's own object and, if that is another object, on its rigidbody's.
void PhysicsWorld::Impl::Deliver(ColliderRecord* self, ColliderRecord* other, bool trigger, int phase,
                                 const ManifoldRef* refs, size_t refCount) {
  // An earlier callback may have taken a collider out. Enter and stay are then dropped, while an
  // exit still goes to the live side with a null partner.
  if (!self->collider || (other && !other->collider && phase != kExit)) return;
  Collider* me = self->collider;
  Collider* them = other ? other->collider : nullptr;
  // A pair stays touching for many steps, and few components listen to stays: the others are
  // left out, and with no listener the contact record is not even made.
  const Component::Callback stay = trigger ? Component::kTriggerStayCallback : Component::kCollisionStayCallback;
  auto listens = [&](const Component* c) { return phase != kStay || !c->DoesNothingIn(stay); };
  // Collected before any callback runs, because a callback may change the component lists; each
  // entry is checked again just before its call.
  receivers.clear();
  for (auto& c : me->gameObject()->Components())
    if (listens(c.get())) receivers.emplace_back(c.get());
  if (self->body && self->body->rigidbody && self->body->rigidbody->gameObject() != me->gameObject())
    for (auto& c : self->body->rigidbody->gameObject()->Components())
      if (listens(c.get())) receivers.emplace_back(c.get());
  if (receivers.empty()) return;

  if (trigger) {
    for (auto& r : receivers) {
      Component* c = r.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      if (phase == kEnter) c->OnTriggerEnter(them);
      else if (phase == kStay) c->OnTriggerStay(them);
      else c->OnTriggerExit(them);
    }
    return;
  }

  Collision& col = scratch;
  col.collider = them;
  col.rigidbody = them ? them->attachedRigidbody() : nullptr;
  col.gameObject = them ? them->gameObject() : nullptr;
  col.transform = them ? them->transform() : nullptr;
  // `scratch` is reused between deliveries, so points of the last pair would otherwise remain.
  col.contacts.clear();
  btVector3 impulse(0, 0, 0);
  btVector3 at = self->body && self->body->inWorld ? self->body->preCenter : btVector3(0, 0, 0);
  for (size_t k = 0; k < refCount; ++k) {
    const ManifoldRef& r = refs[k];
    // True if self is a and a is body 0, or if self is b and a is body 1.
    bool selfIsBody0 = r.aIsBody0 == (self == r.pair.a);
    for (int n = 0; n < r.manifold->getNumContacts(); ++n) {
      const btManifoldPoint& p = r.manifold->getContactPoint(n);
      // Bullet's normal points from body 1 towards body 0; flipping it for body 1 makes it point
      // towards self on both sides.
      btVector3 normal = selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
      ContactPoint cp;
      cp.point = FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f);
      cp.normal = FromBt(normal);
      cp.thisCollider = me;
      cp.otherCollider = them;
      cp.separation = p.getDistance();
      if (col.contacts.empty()) at = (p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f;
      col.contacts.push_back(cp);
      impulse += normal * p.getAppliedImpulse();
    }
  }
  col.impulse = FromBt(impulse);
  // Measured at the first contact point, or at the body's preCenter if there is none. Self falling
  // at 3 onto static ground gets 0 - (-3) = 3 upwards.
  col.relativeVelocity = FromBt(VelocityAt(other && other->collider ? other : nullptr, at) - VelocityAt(self, at));
  for (auto& r : receivers) {
    Component* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (phase == kEnter) c->OnCollisionEnter(col);
    else if (phase == kStay) c->OnCollisionStay(col);
    else c->OnCollisionExit(col);
  }
}

}  // namespace engine
