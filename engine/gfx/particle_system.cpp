/*
 * Emits particles in bursts and at a steady rate, then moves and ages them in world space until
 * their lifetimes run out. Play resets the clock and emits the burst; LateUpdate feeds frame time
 * to Simulate, which calls Emit for the continuous part. Every random choice draws from rng_, so
 * the order of Next01 calls decides what a given seed produces.
 */
#include "engine/gfx/particle_system.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace engine {

void ParticleSystem::Awake() {
  particles_.reserve(static_cast<size_t>(maxParticles));
  // Must come before Play, whose burst already draws random numbers.
  SetRandomSeed(static_cast<uint32_t>(instanceId() * 2654435761u));
  if (playOnAwake) Play();
}

float ParticleSystem::Next01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  ++playCount_;
  playing_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = transform().position();
  const float baseAngle = transform().rotation() + 90;  // the object's up direction
  // Particles over maxParticles are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float direction;
    Vector2 offset;
    switch (shape) {
      case Shape::Point:
        direction = Next01() * 360;
        break;
      case Shape::Circle:
        direction = Next01() * 360;
        offset = math::Rotate({shapeRadius * Next01(), 0}, direction);
        break;
      case Shape::Cone:
      default:
        // With coneAngle 30 the direction falls within 15 degrees either side of up.
        direction = baseAngle + (Next01() - 0.5f) * coneAngle;
        break;
    }
    const float speed = speedMin + (speedMax - speedMin) * Next01();
    const Vector2 v = math::Rotate({speed, 0}, direction);
    p.position = origin + Vector3(offset.x, offset.y, 0);
    p.velocity = {v.x, v.y, 0};
    p.lifetime = lifetimeMin + (lifetimeMax - lifetimeMin) * Next01();
    p.size = sizeMin + (sizeMax - sizeMin) * Next01();
    p.rotation = Next01() * 360;
    p.angularVelocity = (Next01() - 0.5f) * 360;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (playing_) {
    elapsed_ += dt;
    emitCarry_ += emissionRate * dt;
    const int n = static_cast<int>(emitCarry_);
    // Keeps the fraction for later steps: at 10 per second and dt 0.25, the first step emits 2 and
    // carries 0.5, the second emits 3.
    emitCarry_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    if (!loop && elapsed_ >= duration) playing_ = false;
    if (loop && elapsed_ >= duration) elapsed_ -= duration;
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::LateUpdate() {
  // Stays true after emission ends while particles remain, so they finish their lives.
  if (!IsAlive()) return;
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
