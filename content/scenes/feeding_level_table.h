#pragma once
// The feeding mode's level table, read from content/feeding/levels.json and checked entry by
// entry: a bad entry is left out with a line naming it, so a damaged file still plays.

#include "modes/feeding.h"

#include <string>
#include <string_view>
#include <vector>

namespace content {

struct FeedingLevelTable {
  std::vector<FeedLevel> levels;
  // One line per refused entry (the first kReportedFaults, then one line counting the rest, so a
  // table of a million bad entries logs a few lines) or for an unreadable file.
  std::vector<std::string> errors;
};

inline constexpr size_t kReportedFaults = 10;

inline constexpr int kMaxFeedingChicks = Feeding::kZones;  // one chick per zone
inline constexpr float kMaxCanonVelocity = 720;            // degrees per second
inline constexpr float kMinPlatform = 0.2f, kMaxPlatform = 2.5f;

FeedingLevelTable ParseFeedingLevels(std::string_view json, std::string_view source);
FeedingLevelTable LoadFeedingLevels(const std::string& path);
// The file compiled in, unless the environment variable COORAVEL_FEEDING_LEVELS names another.
std::string DefaultFeedingLevelsPath();
// The shipped table, read once (its errors logged once); a single built-in level when the
// file has no usable entry.
const std::vector<FeedLevel>& ShippedFeedingLevels();

}  // namespace content
