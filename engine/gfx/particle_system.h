#pragma once
// A small particle system: bursts and continuous emission from a point, circle
// or cone, with speed, gravity, size and colour over life. It simulates headless
// (so a test can see it play) on its own random stream, so cosmetic particles
// never change the game's shared random sequence.

#include "engine/core/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// How a particle system emits and what its particles look like: a definition a template fills
// in one go, naming with designated initialisers only what differs from these defaults.
struct ParticleLook {
  enum class Shape { Point, Circle, Cone };

  float duration = 1;
  bool loop = false;
  bool playOnAwake = false;
  float emissionRate = 0;  // particles per second while playing
  int burstCount = 10;     // emitted at once when Play starts
  float lifetimeMin = 0.5f, lifetimeMax = 1;
  float speedMin = 1, speedMax = 2;
  float sizeMin = 0.08f, sizeMax = 0.16f;
  float endSizeFactor = 0.2f;  // size at the end of life, as a fraction of the start size
  Vector3 gravity{0, -4, 0};
  Shape shape = Shape::Circle;
  float shapeRadius = 0.1f;
  float coneAngle = 30;  // full opening, around the object's up direction
  Color startColor = Color::white(), endColor = Color(1, 1, 1, 0);
  std::string sprite;  // empty: round dots
  // A picture each particle shows instead (a RenderTexture's name); while that picture
  // has not been drawn yet the particles draw nothing.
  std::string texture;
  int sortingLayer = 50, sortingOrder = 0;
  bool useUnscaledTime = false;
  int maxParticles = 256;
};

class ParticleSystem : public Component, public ParticleLook {
 public:
  struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age = 0, lifetime = 1;
    float size = 0.1f;
    float rotation = 0, angularVelocity = 0;
  };

  // Every look setting at once.
  void SetLook(const ParticleLook& look) { static_cast<ParticleLook&>(*this) = look; }

  void Play();
  void Stop(bool clear = false);  // stops emitting; live particles fade out unless cleared
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // How many times Play ran (what tests check a burst by).
  int playCount() const { return playCount_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  void Simulate(float dt);
  void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  float Next01();
  std::vector<Particle> particles_;
  float elapsed_ = 0, emitCarry_ = 0;
  bool playing_ = false;
  int playCount_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
