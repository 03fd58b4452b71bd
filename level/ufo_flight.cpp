#include "level/ufo_flight.h"

#include "level/level.h"
#include "level/seed.h"

#include <algorithm>

namespace ufo_flight {

namespace {

// The bird's sample: its place in the centre's frame with the time in z, and its angle
// relative to the centre's.
engine::Vector3 Sample(const engine::Transform& bird, const engine::Transform& centre, float now) {
  const engine::Vector3 local = centre.InverseTransformPoint(bird.position());
  return {local.x, local.y, now};
}

float RelativeAngle(const engine::Transform& bird, const engine::Transform& centre) {
  return bird.rotation() - centre.rotation();
}

}  // namespace

void Fill(std::vector<engine::Vector3>& memories, std::vector<float>& angleMemories,
          const engine::Transform& bird, const engine::Transform& centre, float now) {
  memories.assign(kPathLength, Sample(bird, centre, now));
  angleMemories.assign(kPathLength, RelativeAngle(bird, centre));
}

void Record(std::vector<engine::Vector3>& memories, std::vector<float>& angleMemories,
            const engine::Transform& bird, const engine::Transform& centre, float now) {
  if (memories.size() != kPathLength || angleMemories.size() != kPathLength) {
    Fill(memories, angleMemories, bird, centre, now);
    return;
  }
  // In place, so that recording every frame allocates nothing.
  std::copy_backward(memories.begin(), memories.end() - 1, memories.end());
  std::copy_backward(angleMemories.begin(), angleMemories.end() - 1, angleMemories.end());
  memories[0] = Sample(bird, centre, now);
  angleMemories[0] = RelativeAngle(bird, centre);
}

std::optional<Pose> Replay(std::span<const engine::Vector3> memories, std::span<const float> angleMemories,
                           const engine::Transform& centre, float at) {
  const size_t n = std::min(memories.size(), angleMemories.size());
  for (size_t i = 1; i < n; ++i) {
    if (memories[i].z >= at) continue;
    const engine::Vector3& older = memories[i];
    const engine::Vector3& newer = memories[i - 1];
    // Entry 0 itself may be older than `at` (the run was paused, so nothing was recorded):
    // the UFO then waits at the newest sample rather than flying on past it.
    const float span = newer.z - older.z;
    const float f = span > 0 ? engine::math::Clamp01((at - older.z) / span) : 1.0f;
    const engine::Vector3 from = centre.TransformPoint({older.x, older.y, 0});
    const engine::Vector3 to = centre.TransformPoint({newer.x, newer.y, 0});
    const engine::Vector3 p = engine::Vector3::Lerp(from, to, f);
    const float centreAngle = centre.rotation();
    const float angle =
        engine::math::LerpUnclamped(angleMemories[i] + centreAngle, angleMemories[i - 1] + centreAngle, f);
    return Pose{{p.x, p.y, 0}, angle + 90.0f};
  }
  return std::nullopt;
}

Seed* FindTarget(Level& level, engine::Vector3 point) {
  for (const engine::Ref<Seed>& ref : level.GetAllSeeds()) {
    Seed* seed = ref.get();
    if (!seed) continue;
    const bool food = seed->seedType == Seed::SeedType::Good || seed->seedType == Seed::SeedType::Respawn;
    if (!food || seed->seedState != Seed::SeedState::Default) continue;
    if (!level.IsSeedAccesible(seed) || !seed->IsOpened()) continue;
    if (seed->HowIsPointIn(point) < kCatchRadius) return seed;
  }
  return nullptr;
}

}  // namespace ufo_flight
