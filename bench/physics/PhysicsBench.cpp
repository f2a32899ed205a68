// Physics step costs: a jointed man over a course, through the engine layer and as hand-written
// Bullet in the same run (the ratio is the layer's overhead), and a pile of convex pieces.

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

using physics::ToBt;

// ---- the man: 15 parts, 6 cone-twist joints, 8 hinges; every part has identity rotation ----
enum Shape { kBox, kCapsuleX, kCapsuleY, kSphere };
// One row of the man's table. A row must come after its parent's row, because RunEngine looks up
// objects[parent] while it is still filling that list; -1 marks the root.
struct PartDesc {
  int parent;
  Vector3 local;   // origin relative to the parent's origin (the joint pivot)
  Shape shape;
  Vector3 dims;    // box size, or (radius, height, -)
  Vector3 center;  // collider centre from the origin
  float mass;
};
// Joins part child to its parent in kParts, with the pivot at the child's origin. Angles are in
// degrees; RunRaw converts them to radians.
struct JointDesc {
  int child;
  bool cone;
  Vector3 axis, swing;
  float a = 0, b = 0, c = 0, d = 0;  // cone: low twist, high twist, swing1, swing2; hinge: min, max
};

// The index in this table is the part's identity: parent here, child in kJoints and the fixed uses
// of 0 (pelvis) and 1 (chest) in the step loops all rely on the order.
const std::vector<PartDesc> kParts = {
    {-1, {0, 1.0f, 0}, kBox, {0.3f, 0.2f, 0.2f}, {0, 0.05f, 0}, 10},          // 0 pelvis
    {0, {0, 0.15f, 0}, kBox, {0.32f, 0.4f, 0.2f}, {0, 0.2f, 0}, 14},          // 1 chest
    {1, {0, 0.42f, 0}, kSphere, {0.11f, 0, 0}, {0, 0.13f, 0}, 4},             // 2 head
    {1, {-0.2f, 0.35f, 0}, kCapsuleX, {0.06f, 0.28f, 0}, {-0.14f, 0, 0}, 2},  // 3 upper arm L
    {3, {-0.28f, 0, 0}, kCapsuleX, {0.05f, 0.26f, 0}, {-0.13f, 0, 0}, 1.5f},  // 4 forearm L
    {4, {-0.26f, 0, 0}, kBox, {0.12f, 0.04f, 0.08f}, {-0.06f, 0, 0}, 0.4f},  // 5 hand L
    {1, {0.2f, 0.35f, 0}, kCapsuleX, {0.06f, 0.28f, 0}, {0.14f, 0, 0}, 2},    // 6 upper arm R
    {6, {0.28f, 0, 0}, kCapsuleX, {0.05f, 0.26f, 0}, {0.13f, 0, 0}, 1.5f},    // 7 forearm R
    {7, {0.26f, 0, 0}, kBox, {0.12f, 0.04f, 0.08f}, {0.06f, 0, 0}, 0.4f},    // 8 hand R
    {0, {-0.1f, -0.05f, 0}, kCapsuleY, {0.07f, 0.4f, 0}, {0, -0.2f, 0}, 7},  // 9 thigh L
    {9, {0, -0.42f, 0}, kCapsuleY, {0.06f, 0.4f, 0}, {0, -0.2f, 0}, 4},      // 10 shin L
    {10, {0, -0.42f, 0}, kBox, {0.1f, 0.06f, 0.22f}, {0, -0.03f, 0.05f}, 1}, // 11 foot L
    {0, {0.1f, -0.05f, 0}, kCapsuleY, {0.07f, 0.4f, 0}, {0, -0.2f, 0}, 7},   // 12 thigh R
    {12, {0, -0.42f, 0}, kCapsuleY, {0.06f, 0.4f, 0}, {0, -0.2f, 0}, 4},     // 13 shin R
    {13, {0, -0.42f, 0}, kBox, {0.1f, 0.06f, 0.22f}, {0, -0.03f, 0.05f}, 1}, // 14 foot R
};
// Fourteen joints tie the fifteen parts into one tree, one for each part but the pelvis. The twist
// limits of the cones are symmetric, which RunRaw depends on when it passes Bullet a single twist
// span.
const std::vector<JointDesc> kJoints = {
    {1, true, {0, 1, 0}, {1, 0, 0}, -25, 25, 30, 30},   {2, true, {0, 1, 0}, {1, 0, 0}, -40, 40, 35, 35},
    {3, true, {-1, 0, 0}, {0, 0, 1}, -30, 30, 70, 50},  {6, true, {1, 0, 0}, {0, 0, 1}, -30, 30, 70, 50},
    {9, true, {0, -1, 0}, {1, 0, 0}, -20, 20, 60, 30},  {12, true, {0, -1, 0}, {1, 0, 0}, -20, 20, 60, 30},
    {4, false, {0, 1, 0}, {}, 0, 130},  {7, false, {0, -1, 0}, {}, 0, 130}, {5, false, {0, 0, 1}, {}, -40, 40},
    {8, false, {0, 0, 1}, {}, -40, 40}, {10, false, {1, 0, 0}, {}, 0, 120}, {13, false, {1, 0, 0}, {}, 0, 120},
    {11, false, {1, 0, 0}, {}, -30, 30}, {14, false, {1, 0, 0}, {}, -30, 30},
};

// Walks up the parents adding local offsets, which is enough because no part is rotated. With at
// zero the head gives 1.0 + 0.15 + 0.42 = 1.57 in height.
Vector3 PartOrigin(int i, const Vector3& at) {
  Vector3 p = at;
  for (int k = i; k >= 0; k = kParts[k].parent) p += kParts[k].local;
  return p;
}

// The course: 30 static boxes, 5 kinematic movers, 10 triggers.
Vector3 StaticBox(int i) { return Vector3((i % 6) * 3.0f - 7.5f, -0.5f + (i % 3 == 0 ? 0.3f : 0), (i / 6) * 3.0f - 6); }
// Swings x by up to 3 to either side, with a phase of i radians so the movers are out of step; one
// cycle takes about 314 steps.
Vector3 MoverAt(int i, int step) {
  return Vector3(std::sin(step * 0.02f + i) * 3.0f, 0.8f, i * 2.5f - 5);
}
Vector3 TriggerAt(int i) { return Vector3((i % 5) * 3.0f - 6, 1.5f, (i / 5) * 4.0f - 2); }
// A jetpack-like controller on the chest: hover with the feet dragging over the blocks and wander
// about the course, so the man keeps touching blocks, movers and coins for the whole run.
Vector3 Thrust(int step, const Vector3& chest, const Vector3& velocity) {
  // Total mass of kParts times gravity, about 587 N; change it together with the masses, or the
  // hover height shifts.
  constexpr float kWeight = 59.8f * 9.81f;
  Vector3 target(std::sin(step * 0.003f) * 5.0f, 1.0f, std::cos(step * 0.0021f) * 4.0f);
  Vector3 f = (target - chest) * 200.0f - velocity * 120.0f;
  // Height is steered as a multiple of the weight, replacing the y of the spring force above. The
  // clamp keeps the lift between 0.1 and 1.9 weights, so it never pushes down. A chest at rest 0.4
  // below the target gets 1 + 0.6 = 1.6 weights.
  f.y = kWeight * (1 + math::Clamp((target.y - chest.y) * 1.5f - velocity.y * 0.6f, -0.9f, 0.9f));
  return f;
}

constexpr int kSteps = 10000;
constexpr float kDt = 0.02f;

struct Timings {
  std::vector<double> us;
  float chestHeight = 0;  // at the end: shows both runs kept the man flying over the course
  // Sorts the samples in place, so step order is lost. There must be at least one sample; for
  // 10000 it returns element 5000 of the sorted list.
  double Median() {
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
  }
  double P99() {
    std::sort(us.begin(), us.end());
    return us[us.size() * 99 / 100];
  }
};

template <class F>
double TimeUs(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// ---- through the engine layer ----
Timings RunEngine() {
  Scene scene;
  PhysicsWorld world;
  // The current world is a global pointer to this local, so it is reset before the function
  // returns.
  Physics::SetWorld(&world);
  for (int i = 0; i < 30; ++i) {
    GameObject* o = scene.CreateObject("Block");
    o->transform()->SetPosition(StaticBox(i));
    o->AddComponent<BoxCollider>()->SetSize(Vector3(2.8f, 1, 2.8f));
  }
  std::vector<Rigidbody*> movers;
  for (int i = 0; i < 5; ++i) {
    GameObject* o = scene.CreateObject("Mover");
    o->transform()->SetPosition(MoverAt(i, 0));
    o->AddComponent<BoxCollider>()->SetSize(Vector3(1, 0.6f, 1));
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    movers.push_back(rb);
  }
  for (int i = 0; i < 10; ++i) {
    GameObject* o = scene.CreateObject("Coin");
    o->transform()->SetPosition(TriggerAt(i));
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(0.5f);
    c->SetIsTrigger(true);
  }
  std::vector<Rigidbody*> parts;
  std::vector<GameObject*> objects;
  for (size_t i = 0; i < kParts.size(); ++i) {
    const PartDesc& d = kParts[i];
    GameObject* o = scene.CreateObject("Part", d.parent >= 0 ? objects[d.parent]->transform() : nullptr);
    o->transform()->SetLocalPosition(d.parent >= 0 ? d.local : PartOrigin(0, Vector3(0, 1, 0)));
    Collider* c = nullptr;
    if (d.shape == kBox) {
      auto* b = o->AddComponent<BoxCollider>();
      b->SetSize(d.dims);
      c = b;
    } else if (d.shape == kSphere) {
      auto* s = o->AddComponent<SphereCollider>();
      s->SetRadius(d.dims.x);
      c = s;
    } else {
      auto* cap = o->AddComponent<CapsuleCollider>();
      cap->SetRadius(d.dims.x);
      // The table holds the straight section between the caps, as Bullet's capsule takes it, while
      // this height includes both caps: an upper arm becomes 0.28 + 2 * 0.06 = 0.4.
      cap->SetHeight(d.dims.y + 2 * d.dims.x);
      cap->SetDirection(d.shape == kCapsuleX ? 0 : 1);
      c = cap;
    }
    c->SetCenter(d.center);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(d.mass);
    objects.push_back(o);
    parts.push_back(rb);
  }
  for (const JointDesc& j : kJoints) {
    Joint* joint;
    if (j.cone) {
      auto* cj = objects[j.child]->AddComponent<CharacterJoint>();
      cj->lowTwistLimit = j.a;
      cj->highTwistLimit = j.b;
      cj->swing1Limit = j.c;
      cj->swing2Limit = j.d;
      cj->swingAxis = j.swing;
      joint = cj;
    } else {
      auto* h = objects[j.child]->AddComponent<HingeJoint>();
      h->minLimit = j.a;
      h->maxLimit = j.b;
      joint = h;
    }
    joint->axis = j.axis;
    joint->connectedBody = parts[kParts[j.child].parent];
  }
  Timings t;
  t.us.reserve(kSteps);
  for (int step = 0; step < kSteps; ++step) {
    t.us.push_back(TimeUs([&] {
      parts[1]->AddForce(Thrust(step, parts[1]->WorldCenterOfMass(), parts[1]->velocity()));
      parts[0]->AddForce(Vector3(0, 0, 20), ForceMode::Force);
      // The movers were placed at step 0, so the first target is the position for step 1.
      for (int i = 0; i < 5; ++i) movers[i]->MovePosition(MoverAt(i, step + 1));
      world.Simulate(kDt);
    }));
  }
  t.chestHeight = parts[1]->WorldCenterOfMass().y;
  scene.Clear();
  Physics::SetWorld(nullptr);
  return t;
}

// ---- the same scene written against Bullet directly ----
btTransform JointFrame(const Vector3& origin, const Vector3& axis, const Vector3& swing) {
  // x is the joint axis and z the swing axis with its component along x taken out, which makes the
  // two perpendicular.
  Vector3 x = Normalize(axis), z = Normalize(swing - x * Dot(swing, x));
  // Reached when swing is parallel to the axis, as for the elbows, whose axis is along y and whose
  // swing argument is (0, 1, 0). Testing x.y picks a helper that is not nearly parallel to x, so
  // the cross product does not vanish.
  if (z == Vector3(0.0f)) z = Normalize(Cross(x, std::abs(x.y) < 0.9f ? kUp : kRight));
  Vector3 y = Cross(z, x);
  // Bullet takes the matrix row by row, so the three axes end up as its columns.
  return btTransform(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), ToBt(origin));
}

Timings RunRaw() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // The same tuning the engine layer uses, so the ratio measures only the layer.
  world.setForceUpdateAllAabbs(false);
  // Bullet keeps plain pointers to shapes and objects and owns none of them. Shapes are declared
  // before the objects and bodies that use them, so they are destroyed later.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  // Bullet boxes take half extents, so this is the 2.8 by 1 by 2.8 block of RunEngine.
  btBoxShape* block = static_cast<btBoxShape*>(shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(1.4f, 0.5f, 1.4f))).get());
  for (int i = 0; i < 30; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(block);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(StaticBox(i))));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // A sleeping object is skipped when the bounding boxes are updated in a step, as updates are
    // off for inactive objects here. Its box is computed on adding, so the transform has to be set
    // first.
    o->setActivationState(ISLAND_SLEEPING);
    // The mask leaves out the static group, so blocks and triggers never form pairs with one
    // another.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
  }
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto* moverShape = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.3f, 0.5f))).get();
  std::vector<btRigidBody*> movers;
  for (int i = 0; i < 5; ++i) {
    auto b = std::make_unique<btRigidBody>(0, nullptr, moverShape);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(MoverAt(i, 0))));
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Set before the body is added, since later setActivationState calls do not replace this
    // state. The mover stays active, so its bounding box follows the transforms written in the
    // loop.
    b->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.get());
    movers.push_back(b.get());
    bodies.push_back(std::move(b));
  }
  auto* coin = shapes.emplace_back(std::make_unique<btSphereShape>(0.5f)).get();
  for (int i = 0; i < 10; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(coin);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(TriggerAt(i))));
    o->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
  }
  std::vector<btRigidBody*> parts;
  for (size_t i = 0; i < kParts.size(); ++i) {
    const PartDesc& d = kParts[i];
    btCollisionShape* s;
    if (d.shape == kBox) s = new btBoxShape(ToBt(d.dims * 0.5f));
    else if (d.shape == kSphere) s = new btSphereShape(d.dims.x);
    else if (d.shape == kCapsuleX) s = new btCapsuleShapeX(d.dims.x, d.dims.y);
    else s = new btCapsuleShape(d.dims.x, d.dims.y);
    shapes.emplace_back(s);
    btVector3 inertia;
    // With zero inertia Bullet would treat the part as unable to rotate.
    s->calculateLocalInertia(d.mass, inertia);
    auto b = std::make_unique<btRigidBody>(d.mass, nullptr, s, inertia);
    // A Bullet body has its origin at its centre of mass, so the body sits at the collider's
    // centre rather than at the joint pivot: the chest's origin is at height 1.15 and its body at
    // 1.35.
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(PartOrigin(static_cast<int>(i), Vector3(0)) + d.center)));
    world.addRigidBody(b.get());
    parts.push_back(b.get());
    bodies.push_back(std::move(b));
  }
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  for (const JointDesc& j : kJoints) {
    btRigidBody& a = *parts[j.child];
    btRigidBody& b = *parts[kParts[j.child].parent];
    btTransform frame = JointFrame(PartOrigin(j.child, Vector3(0)), j.axis, j.cone ? j.swing : Vector3(0, 1, 0));
    // Expresses the shared world frame in each body's own space. For the chest joint at height
    // 1.15 that is -0.2 in the chest (body at 1.35) and 0.1 in the pelvis (body at 1.05).
    btTransform fa = a.getWorldTransform().inverse() * frame, fb = b.getWorldTransform().inverse() * frame;
    if (j.cone) {
      auto c = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
      // Bullet's cone takes one twist span to either side, so the low and high limits become half
      // their distance: -25 and 25 give 25 degrees.
      c->setLimit(j.c * math::kDeg2Rad, j.d * math::kDeg2Rad, 0.5f * (j.b - j.a) * math::kDeg2Rad);
      constraints.push_back(std::move(c));
    } else {
      // Bullet's hinge turns about the frame's z, while JointFrame puts the axis on x. A quarter
      // turn about y moves z onto it.
      btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
      auto c = std::make_unique<btHingeConstraint>(a, b, fa * toZ, fb * toZ);
      c->setLimit(j.a * math::kDeg2Rad, j.b * math::kDeg2Rad);
      constraints.push_back(std::move(c));
    }
    // The true turns off collision between the two linked parts, which may touch at the joint.
    world.addConstraint(constraints.back().get(), true);
  }
  Timings t;
  t.us.reserve(kSteps);
  for (int step = 0; step < kSteps; ++step) {
    t.us.push_back(TimeUs([&] {
      parts[1]->applyCentralForce(ToBt(Thrust(step, physics::FromBt(parts[1]->getCenterOfMassPosition()),
                                               physics::FromBt(parts[1]->getLinearVelocity()))));
      // Applying a force does not wake a Bullet body; this call keeps the chest awake and, through
      // the joints, the rest of the man.
      parts[1]->activate();
      parts[0]->applyCentralForce(btVector3(0, 0, 20));
      for (int i = 0; i < 5; ++i) movers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(MoverAt(i, step + 1))));
      // Zero substeps makes Bullet advance once by exactly kDt, without its own time accumulator.
      world.stepSimulation(kDt, 0, kDt);
    }));
  }
  t.chestHeight = parts[1]->getCenterOfMassPosition().y();
  // The world still points to these, so they are taken out before the vectors free them;
  // constraints go first because they refer to the bodies.
  for (auto& c : constraints) world.removeConstraint(c.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : objects) world.removeCollisionObject(o.get());
  return t;
}

void BM_RagdollCourse(benchmark::State& state) {
  Log::SetLevel(LogType::Warning);
  double engineMedian = 0, engineP99 = 0, rawMedian = 0, rawP99 = 0;
  for (auto _ : state) {
    Timings raw = RunRaw();
    Timings eng = RunEngine();
    rawMedian = raw.Median();
    rawP99 = raw.P99();
    engineMedian = eng.Median();
    engineP99 = eng.P99();
    state.counters["engine_chest_y"] = eng.chestHeight;
    state.counters["raw_chest_y"] = raw.chestHeight;
  }
  state.counters["engine_median_us"] = engineMedian;
  state.counters["engine_p99_us"] = engineP99;
  state.counters["raw_median_us"] = rawMedian;
  state.counters["raw_p99_us"] = rawP99;
  // A ratio of medians, so single slow steps hardly move it: 1.2 would mean the layer adds a
  // fifth.
  state.counters["overhead"] = engineMedian / rawMedian;
}
BENCHMARK(BM_RagdollCourse)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- 200 convex pieces dropped on the ground, timed while they move ----
void BM_ConvexPiecesFalling(benchmark::State& state) {
  Log::SetLevel(LogType::Warning);
  constexpr int kPieces = 200, kMovingSteps = 100;
  // Collects over the whole run: three iterations of 100 steps give 300 samples.
  Timings t;
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene;
    PhysicsWorld world;
    Physics::SetWorld(&world);
    GameObject* g = scene.CreateObject("Ground");
    g->transform()->SetPosition(Vector3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->SetSize(Vector3(40, 1, 40));
    for (int i = 0; i < kPieces; ++i) {
      GameObject* o = scene.CreateObject("Shard");
      // Ten by ten pieces 0.6 apart in two layers: i = 137 lands at x 1.2, height 1.8, z -1.2.
      o->transform()->SetPosition(Vector3((i % 10) * 0.6f - 3, 1 + (i / 100) * 0.8f, ((i / 10) % 10) * 0.6f - 3));
      o->transform()->SetRotation(Euler(i * 13.0f, i * 7.0f, 0));
      std::vector<Vector3> points;
      for (int k = 0; k < 10; ++k) {
        // Adding i turns the ring of points differently for each piece, so the hulls are not
        // copies of one another; h steps through five heights from -0.1 to 0.1.
        float a = k * 2.39996f + i, h = (k % 5) * 0.05f - 0.1f;
        points.emplace_back(std::cos(a) * (0.15f + 0.02f * (k % 3)), h, std::sin(a) * 0.12f);
      }
      o->AddComponent<MeshCollider>()->SetConvexVertices(std::move(points));
      o->AddComponent<Rigidbody>()->SetMass(0.2f);
    }
    // Kept out of the samples, so the building does not show up as one slow step in the 99th
    // percentile.
    world.Simulate(kDt);  // builds the bodies
    state.ResumeTiming();
    for (int step = 0; step < kMovingSteps; ++step) t.us.push_back(TimeUs([&] { world.Simulate(kDt); }));
    state.PauseTiming();
    scene.Clear();
    Physics::SetWorld(nullptr);
    state.ResumeTiming();
  }
  state.counters["median_step_us"] = t.Median();
  state.counters["p99_step_us"] = t.P99();
}
BENCHMARK(BM_ConvexPiecesFalling)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
