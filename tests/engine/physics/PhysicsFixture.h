/*
 * Gives physics tests a world that advances only when they ask, registered as the one the static
 * Physics interface uses from construction until teardown. Tests build objects in the inherited
 * scene, call Step, then read bodies or a ContactRecorder attached to an object.
 */
#pragma once
// A scene with its own physics world, stepped by hand at 0.02 s, and builders for common bodies.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "support/SceneFixture.h"

#include <vector>

namespace engine::testing {

// Counts and keeps what the physics callbacks deliver to its object.
class ContactRecorder : public Component {
 public:
  int enters = 0, stays = 0, exits = 0;
  int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
  Collision firstEnter;
  bool sawEnter = false;
  // Borrowed pointers, one for each enter, so a collider that enters twice is listed twice.
  std::vector<Collider*> triggerOthers;
  void OnCollisionEnter(const Collision& c) override {
    // Later enters are only counted; the first collision stays available for inspection.
    if (!sawEnter) firstEnter = c;
    sawEnter = true;
    ++enters;
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision&) override { ++exits; }
  void OnTriggerEnter(Collider* other) override {
    ++triggerEnters;
    triggerOthers.push_back(other);
  }
  void OnTriggerStay(Collider*) override { ++triggerStays; }
  void OnTriggerExit(Collider*) override { ++triggerExits; }
};

class PhysicsFixture : public SceneFixture {
 protected:
  PhysicsFixture() { Physics::SetWorld(&world); }
  void TearDown() override {
    // The scene is taken down while the world is still registered, so code that reaches for
    // Physics during teardown still finds it.
    SceneFixture::TearDown();
    Physics::SetWorld(nullptr);
  }
  // Step(50) is one simulated second. This drives the physics world alone and runs no frames.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Simulate(0.02f);
  }
  // A static 20 x 1 x 20 slab whose top is at y = 0.
  GameObject* Ground() {
    GameObject* g = scene.CreateObject("Ground");
    g->transform()->SetPosition(Vector3(0, -0.5f, 0));
    // No Rigidbody is added, which keeps the slab static.
    g->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
    return g;
  }
  Rigidbody* Ball(const Vector3& at, float mass = 1, float radius = 0.5f) {
    GameObject* o = scene.CreateObject("Ball");
    o->transform()->SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }
  // The size is in full edge lengths: height 1 at y = 4 spans 3.5 to 4.5.
  Rigidbody* Box(const Vector3& at, const Vector3& size, float mass = 1) {
    GameObject* o = scene.CreateObject("Box");
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }

  PhysicsWorld world;
};

}  // namespace engine::testing
