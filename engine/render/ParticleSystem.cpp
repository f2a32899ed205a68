/*
 * Emits particles from a disc into a cone and moves them until their lifetime ends. Each Update
 * runs Simulate, which first ages and moves the living particles, then emits new ones while
 * playing, and last checks whether the effect is over. Positions and velocities are kept in world
 * or local space according to simulationSpace, and SizeOf and WorldPosition turn them into what is
 * seen.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <atomic>

namespace engine {

void ParticleSystem::Awake() {
  // Each system gets its own stream so effects never draw from the game's shared generator; the
  // seeds follow creation order, so a deterministic run looks the same every time.
  static std::atomic<uint64_t> created{0};
  // Must come before Play, whose burst already draws random numbers. Counting from 1 avoids a zero
  // seed, from which xorshift would give only zeros.
  SetRandomSeed((++created) * 0x9E3779B97F4A7C15ull);
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { RenderWorld::Add(this); }
void ParticleSystem::OnDisable() { RenderWorld::Remove(this); }
void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  finished_ = false;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

// Without `clear`, living particles play out. The stop action waits for a later Simulate that
// finds none left.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

float ParticleSystem::Random01() {
  // xorshift64*: fast, and enough for sparks.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The shift leaves 24 bits, which a float holds exactly, so the result can be 0 but never
  // reaches 1.
  return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

float ParticleSystem::Scale() const {
  Vector3 s = glm::abs(transform()->LossyScale());
  return (s.x + s.y + s.z) / 3.0f;
}

void ParticleSystem::Emit(int count) {
  // What does not fit under maxParticles is dropped, not emitted later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
  float scale = Scale();
  float angle = coneAngle * math::kDeg2Rad * std::sqrt(Random01());
  float around = 2 * math::kPi * Random01();
  Vector3 local(std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle));
  // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area. Using `around` again makes particles fly outwards from
  // their own side.
  float r = shapeRadius * std::sqrt(Random01());
  Vector3 offset(r * std::cos(around), r * std::sin(around), 0);
  Particle p{};
  p.lifetime = std::max(1e-3f, startLifetime);
  // World-space particles keep the scale they were born with; local ones follow the transform.
  p.size = simulationSpace == SimulationSpace::World ? startSize * scale : startSize;
  if (simulationSpace == SimulationSpace::World) {
    Quaternion rot = transform()->Rotation();
    p.position = transform()->Position() + rot * (offset * scale);
    p.velocity = rot * local * (startSpeed * scale);
  } else {
    p.position = offset;
    p.velocity = local * startSpeed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) return;
  Vector3 gravity = Vector3(0, -9.81f * gravityModifier, 0);
  // Local velocities turn with the object, so world-down has to be expressed in its axes.
  if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
    gravity = Inverse(transform()->Rotation()) * gravity;
  size_t live = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // `live` never passes `i`, so survivors move down in order without overwriting unread ones.
    particles_[live++] = p;
  }
  particles_.resize(live);

  if (playing_) {
    cycleTime_ += dt;
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    // The fraction carries over: at rate 10 and steps of 0.016 the debt grows by 0.16, reaches
    // 1.12 on the seventh step, emits one and keeps 0.12.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (cycleTime_ >= duration) {
      if (looping && duration > 0) {
        // Keeps the overshoot, so a cycle of 2 seconds reached at 2.03 restarts at 0.03 and loops
        // do not drift.
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
  }
  // Stays the last step, since Finish may disable or destroy the object.
  if (!playing_ && particles_.empty() && !finished_) Finish();
}

void ParticleSystem::Finish() {
  finished_ = true;
  switch (stopAction) {
    case StopAction::None:
      break;
    case StopAction::Disable:
      gameObject()->SetActive(false);
      break;
    case StopAction::Destroy:
      if (gameObject()->scene()) gameObject()->scene()->Destroy(gameObject());
      break;
  }
}

// Keys must be in ascending time; before the first and after the last the end colour holds.
// Between keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
Color ParticleSystem::ColorAt(float t) const {
  if (colorOverLifetime.empty()) return Color{};
  if (t <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
  for (size_t i = 1; i < colorOverLifetime.size(); ++i) {
    const auto& a = colorOverLifetime[i - 1];
    const auto& b = colorOverLifetime[i];
    if (t <= b.time) return Lerp(a.color, b.color, b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f);
  }
  return colorOverLifetime.back().color;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
  float size = p.size * math::LerpUnclamped(1.0f, endSizeFactor, t);
  if (simulationSpace == SimulationSpace::Local) size *= Scale();
  return size;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

}  // namespace engine
