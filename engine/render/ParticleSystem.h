#pragma once
// Camera-facing particles simulated on the CPU every frame (headless runs too; only drawing needs
// GL). Particles leave the object's position in a cone around its forward (z) axis; their size,
// speed and spawn cone follow the object's scale, so scaling a burner by jet power scales its
// flame. Colour follows a gradient over each particle's life.
//
// One-shot effects (coin collect, break, splash): looping off, a burst, stopAction Destroy: the
// object removes itself once the effect has played out.

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct GradientKey {
  float time = 0;  // 0..1 of a particle's life
  Color color;
  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("color", color);
  }
};

class ParticleSystem final : public Component {
 public:
  enum class SimulationSpace { Local = 0, World = 1 };
  enum class StopAction { None = 0, Disable = 1, Destroy = 2 };
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
  };
  std::string TypeName() const override { return "ParticleSystem"; }

  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;       // seconds of one emission cycle
  float emissionRate = 20.0f;  // particles per second while emitting
  int burstCount = 0;          // particles emitted at once when a cycle starts
  float startLifetime = 1.0f;
  float startSize = 0.3f;
  float endSizeFactor = 1.0f;  // size at the end of life relative to the start
  float startSpeed = 3.0f;
  float coneAngle = 15.0f;     // degrees from the forward axis
  float shapeRadius = 0.0f;    // spawn disc radius
  float gravityModifier = 0.0f;
  int maxParticles = 500;
  SimulationSpace simulationSpace = SimulationSpace::World;
  StopAction stopAction = StopAction::None;
  // Colour over life (sRGB, alpha fades); an empty gradient is white.
  std::vector<GradientKey> colorOverLifetime{{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
  // Null draws additive soft dots.
  std::shared_ptr<Material> material;

  void Play();
  // Stops emitting; live particles play out (or vanish with clear).
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Emitting, or still showing particles.
  bool IsPlaying() const { return playing_ || !particles_.empty(); }
  bool IsEmitting() const { return playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // The colour a particle has at `t` (0..1) of its life.
  Color ColorAt(float t) const;
  // Size of the particle at its age.
  float SizeOf(const Particle& p) const;
  // World position of a particle, whatever the simulation space.
  Vector3 WorldPosition(const Particle& p) const;
  // Advances by `dt` seconds (the engine calls it each frame with the frame time).
  void Simulate(float dt);
  void SetRandomSeed(uint64_t seed) { rng_ = seed ? seed : 1; }

  template <class V>
  void Reflect(V& v) {
    v("playOnAwake", playOnAwake);
    v("looping", looping);
    v("duration", duration);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("startLifetime", startLifetime);
    v("startSize", startSize);
    v("endSizeFactor", endSizeFactor);
    v("startSpeed", startSpeed);
    v("coneAngle", coneAngle);
    v("shapeRadius", shapeRadius);
    v("gravityModifier", gravityModifier);
    v("maxParticles", maxParticles);
    v("simulationSpace", simulationSpace);
    v("stopAction", stopAction);
    v("colorOverLifetime", colorOverLifetime);
    v("material", material);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();
  void SpawnOne();
  float Scale() const;
  void Finish();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  bool finished_ = false;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
