#include "player/Player.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <vector>

void Player::ManualStart(IMain* main_, ILevel* level_) {
  main = main_;
  level = level_;
  if (auto* c = manControl.Get()) c->ManualStart(main, level);
}

void Player::ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState) {
  if (auto* c = manControl.Get()) c->ManualFixedUpdate(deltaTime, pointerState);
}

void Player::ManualUpdate(float deltaTime, Dovra::PointerState& pointerState) {
  if (auto* c = manControl.Get()) c->ManualUpdate(deltaTime, pointerState);
}

void Player::Destruct(float deltaTime) {
  if (auto* c = manControl.Get()) c->Destruct(deltaTime);
}

engine::Vector3 Player::Position() const {
  auto* c = manControl.Get();
  return c ? c->Position() : transform()->Position();
}

GhostData* Player::RecordingGhostData() const {
  auto* c = manControl.Get();
  return c ? c->RecordingGhostData() : nullptr;
}

bool Player::IsGrounding() const { return manControl && manControl->IsGrounding; }
int32_t Player::BrokenCount() const { return manControl ? manControl->BrokenCount : 0; }
bool Player::ControlStarted() const { return manControl && manControl->ControlStarted; }

void Player::Warp(const engine::Vector3& position) {
  const engine::Vector3 offset = position - Position();
  // Every place is read before any is set: the parts hang in one transform hierarchy, and a body
  // that has not met its first physics step reads its place from its transform, which moving the
  // part above it has already moved.
  const auto bodies = GetComponentsInChildren<engine::Rigidbody>(true);
  std::vector<engine::Vector3> places;
  for (engine::Rigidbody* rb : bodies) places.push_back(rb->position() + offset);
  for (size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->SetPosition(places[i]);
    bodies[i]->SetVelocity(engine::Vector3(0.0f));
    bodies[i]->SetAngularVelocity(engine::Vector3(0.0f));
  }
}
