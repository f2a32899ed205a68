#include "player/Player.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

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
  for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) {
    rb->SetPosition(rb->position() + offset);
    rb->SetVelocity(engine::Vector3(0.0f));
    rb->SetAngularVelocity(engine::Vector3(0.0f));
  }
}
