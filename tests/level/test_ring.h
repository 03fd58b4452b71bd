#pragma once
// A small fruit for the level-run tests: seeds at positions the test chooses on one seed
// holder, the bird's holder at a fixed point, and switches for the fruit kind and access.

#include "engine/core/engine.h"
#include "level/level.h"
#include "level/seed.h"

#include <functional>
#include <string>
#include <vector>

struct TestSeedSpec {
  Seed::SeedType type = Seed::SeedType::Good;
  engine::Vector3 offset;  // from the bird, world units
};

struct TestRingConfig {
  std::vector<TestSeedSpec> seeds;
  Level::FruitType fruitType = Level::FruitType::Corn;
  float timeFor3Stars = 10, timeFor2Stars = 20;
  float speed = 0, henSpeed = 0, turnsToRespawn = 1.8f;
  bool worms = false;
  TutorialType tutorialType = TT_None;
  std::function<bool(Seed*)> accessible;
};

// Where the bird stands once it has landed, world units.
inline constexpr engine::Vector3 kBirdSpot{0, 1.5f, 0};

class TestRing : public Level {
 public:
  static inline TestRingConfig config;

  void Init() override;
  engine::Transform* GetHenHolder(engine::Vector3) override {
    return henHolder_ ? &henHolder_->transform() : nullptr;
  }
  engine::Transform* GetSeedHolder() override { return seedHolder_ ? &seedHolder_->transform() : nullptr; }
  FruitType GetFruitType() override { return config.fruitType; }
  bool IsSeedAccesible(Seed* seed) override { return !config.accessible || config.accessible(seed); }

 private:
  engine::Ref<engine::GameObject> henHolder_, seedHolder_;
};

// A seed with every picture part the tests look at, each on a child object of that name.
Seed* MakeTestSeed(const std::string& name, engine::Transform* parent, engine::Vector3 position);

// Registers the "TestRing" template on the engine.
void RegisterTestRing(engine::Engine& engine);
