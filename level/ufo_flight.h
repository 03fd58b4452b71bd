#pragma once
// The UFO's replay of the bird's own path: samples of the bird in the frame of the fruit's
// centre (so the path turns with the fruit), the pose a given time back, and what it may shoot.

#include "engine/core/math.h"
#include "engine/core/transform.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class Level;
class Seed;

namespace ufo_flight {

inline constexpr size_t kPathLength = 300;   // samples, one per running frame
inline constexpr float kCatchRadius = 0.5f;  // in HowIsPointIn units
inline constexpr int kShots = 5;
inline constexpr float kFirstDelay = 1.0f;   // seconds the UFO trails the bird at first
inline constexpr float kDelayStep = 0.5f;    // seconds it falls further behind after each shot
inline constexpr float kShotFlight = 0.15f;  // seconds from "fire" to the seed being hit
inline constexpr float kAfterShot = 0.35f;   // seconds before it hunts again

// Where the UFO stands: world position (z = 0) and world rotation about z in degrees.
struct Pose {
  engine::Vector3 position;
  float rotation = 0;
};

// Moves every sample one place older (the oldest drops out) and writes the bird's present
// place as entry 0: x, y in the centre's frame, z = `now` (game seconds); the angle entry is
// the bird's world angle minus the centre's. Lists of another length are first filled.
void Record(std::vector<engine::Vector3>& memories, std::vector<float>& angleMemories,
            const engine::Transform& bird, const engine::Transform& centre, float now);

// Clears both lists and fills all kPathLength samples with the bird's present place.
void Fill(std::vector<engine::Vector3>& memories, std::vector<float>& angleMemories,
          const engine::Transform& bird, const engine::Transform& centre, float now);

// The pose the bird had at game time `at`, between the two samples around it, mapped
// through the centre as it stands now; the UFO flies nose first, 90 degrees on from the
// bird. None when every sample is newer than `at` (the path does not reach back so far).
std::optional<Pose> Replay(std::span<const engine::Vector3> memories, std::span<const float> angleMemories,
                           const engine::Transform& centre, float at);

// The first seed in the level's list the UFO may shoot from `point`: a good or respawn seed,
// whole (not eaten, not growing back), accessible and open, within kCatchRadius.
Seed* FindTarget(Level& level, engine::Vector3 point);

}  // namespace ufo_flight
