#pragma once
// One level as the level files describe it: the values every fruit has, plus the fields
// of each fruit kind (only those of the record's own kind are filled in).

#include "engine/core/math.h"
#include "level/level.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace content {

inline constexpr int kLevelCount = 260;
inline constexpr int kFruitKindCount = 13;

// The FruitType member names, by value, as the level files spell them.
inline constexpr std::array<std::string_view, kFruitKindCount> kFruitKindNames{
    "Corn",    "Pea",       "Watermelon", "Garnet",   "Raspberry", "Blackberry", "Cherry",
    "Rotator", "Pistachio", "Almond",     "Hazelnut", "Durian",    "Apple"};

struct LevelRecord {
  int32_t index = 0;
  Level::FruitType fruitType = Level::FruitType::Corn;

  // ---- every fruit
  int32_t seedsAmount = 0;
  int32_t badSeedsAmount = 0;
  int32_t bombsAmount = 0;
  float radius = 0;
  float speed = 0;
  float henSpeed = 0;
  bool insectPresent = false;
  float seedsWidth = 1.1f;
  TutorialType tutorialType = TT_None;
  float timeFor2Stars = 20;
  float timeFor3Stars = 10;
  float turnsToRespawn = 1.8f;
  bool hasFog = false;
  Level::GameplayChangingSeedType gameplayChangingSeedType = Level::GCST_None;
  // Whether the insect pays coins (true) or loses the level when eaten.
  bool insectGood = true;

  // ---- one ring (Corn and the fruits built on it, Cherry, Blackberry)
  int32_t laserSeedsAmount = 0;
  int32_t colorSeedsAmount = 0;
  // Cherry: the bird's circling speed factor once the fruit is empty.
  float speedMultiplicator = 1;
  // Raspberry: the drift, scene units and seconds.
  float verticalAmplitude = 0, verticalPeriod = 1;
  float horizontalAmplitude = 0, horizontalPeriod = 1;
  // Rotator: spin from pecks; an absent timeToStop means the extra speed never decays.
  float topSpeed = 20;
  std::optional<float> timeToStop;
  float rotationSpeedStep = 0;
  float layerDepth = 0;
  std::vector<engine::Color> goodColors, badColors;
  // Apple: seconds at each spin direction.
  float period = 0;
  // Durian: detonators on the hull, at most 24.
  int32_t detonatorsOnStart = 0;

  // ---- rings or rows (Garnet, Hazelnut, Watermelon), outermost first, one entry each
  std::vector<int32_t> seedsOnRadiuses, badSeedsOnRadiuses, bombsOnRadiuses;
  std::vector<int32_t> laserSeedsOnRadiuses, colorSeedsOnRadiuses;
  float radiusShift = 0.35f;  // Garnet, Hazelnut
  float angleAmplitude = 0;   // Watermelon: half the fan's opening, degrees
  float seedHeight = 0.1f;    // Watermelon: a row's depth as a fraction of the radius
  std::vector<engine::Color> goodSeedsColors, badSeedsColors;

  // ---- Pea: the pods in the bird's order, each a smooth curve through these points
  std::vector<std::vector<engine::Vector3>> pods;
  float peaSpeed = 0;
};

}  // namespace content
