#pragma once
// The "Feeding" scene: the cannon in the middle of a farmyard, four lines of perches round the
// field, its border, the HUD, the result panel and the fades; and the templates it makes
// while it plays (a chick on its perch, a grain, a worm grain).

#include "engine/core/engine.h"

inline constexpr int kFeedingSceneIndex = 4;
inline constexpr const char* kFeedingSceneName = "Feeding";
inline constexpr const char* kChickTemplate = "FeedingChick";
inline constexpr const char* kGrainTemplate = "FeedingGrain";
inline constexpr const char* kWormGrainTemplate = "FeedingWorm";

void RegisterFeedingContent(engine::Engine& engine);
