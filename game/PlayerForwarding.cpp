// The player component's calls, forwarding to the man's flight control, for builds in which the
// player module does not define them yet (the game's CMake adds this file only while
// player/Player.cpp does not exist), so the level and the game controller link and run with any
// ManControl.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"

void Player::ManualStart(Main* m, Level* l) {
  main = m;
  level = l;
  if (manControl) manControl->ManualStart(m, l);
}

void Player::ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState) {
  if (manControl) manControl->ManualFixedUpdate(deltaTime, pointerState);
}

void Player::ManualUpdate(float deltaTime, Dovra::PointerState& pointerState) {
  if (manControl) manControl->ManualUpdate(deltaTime, pointerState);
}

void Player::Destruct(float deltaTime) {
  if (manControl) manControl->Destruct(deltaTime);
}

engine::Vector3 Player::Position() const { return manControl ? manControl->Position() : transform()->Position(); }
GhostData* Player::RecordingGhostData() const { return manControl ? manControl->RecordingGhostData() : nullptr; }
bool Player::IsGrounding() const { return manControl && manControl->IsGrounding; }
int32_t Player::BrokenCount() const { return manControl ? manControl->BrokenCount : 0; }
bool Player::ControlStarted() const { return manControl && manControl->ControlStarted; }

void Player::Warp(const engine::Vector3& position) {
  const engine::Vector3 delta = position - Position();
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetPosition(body->position() + delta);
    body->SetVelocity(engine::Vector3(0.0f));
    body->SetAngularVelocity(engine::Vector3(0.0f));
  }
}
