#pragma once
// The level scene as the game runs it headless, for the benchmarks: content loaded once per
// process (sounds synthesised up front), then a fresh engine, silent audio and in-memory
// settings per benchmark run, and the busiest level of each built fruit kind.

#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "level/gameplay.h"
#include "level/level.h"

#include <string>
#include <vector>

class BenchWorld {
 public:
  // A 60 fps frame, as the app's headless runs use.
  static constexpr double kFrameDt = 1.0 / 60;

  explicit BenchWorld(double dt = kFrameDt);
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  engine::Engine& engine() { return engine_; }

  // Loads "Scene1", plays level `index` and steps until the bird has landed on the fruit;
  // nullptr (with `error` set) when the level cannot be played.
  Gameplay* StartLevel(int index, std::string& error);

  // Loaded on first use and kept for the process; every sound is built before it returns,
  // so no benchmark pays for synthesis.
  static GameResources& Resources();

  // Every fruit kind, in FruitType order.
  static std::vector<Level::FruitType> AllKinds();
  static std::string KindName(Level::FruitType kind);
  // The level of `kind` with the most seeds, then the most special seeds, then an insect;
  // -1 when the catalogue has none.
  static int BusiestLevel(Level::FruitType kind);
  // Every level index of `kind`, in order.
  static std::vector<int> LevelsOf(Level::FruitType kind);

 private:
  GameResources& resources_;  // first: the engine's objects point into it
  engine::FixedClock clock_;
  engine::ScopedClock scopedClock_;
  engine::ScopedPrefs prefs_;
  engine::Engine engine_;
  engine::AudioSystem audio_;
};
