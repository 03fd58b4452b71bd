/*
 * Sets up the headless level scene that benchmarks measure and picks the levels they play. The
 * first call to Resources loads the content and builds the sounds; every BenchWorld then borrows
 * that one copy and adds its own engine, clock and silent audio. StartLevel drives such a world
 * frame by frame, while the level lookups are static and read only the shared catalogue.
 */
#include "bench/level/bench_world.h"

#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/sounds/sound_bank.h"
#include "engine/core/random.h"

#include <numeric>
#include <tuple>

namespace {

engine::EngineOptions Options(double dt) {
  engine::EngineOptions o;
  o.fixedDeltaTime = dt;
  o.maxDeltaTime = dt;
  return o;
}

// Seeds a record lays out, whichever way its kind counts them (one ring or several).
int SeedCount(const content::LevelRecord& r) {
  // An empty ring list adds nothing: seedsAmount 0 with rings of 5 and 8 gives 13.
  return r.seedsAmount + std::accumulate(r.seedsOnRadiuses.begin(), r.seedsOnRadiuses.end(), 0);
}

int SpecialCount(const content::LevelRecord& r) {
  auto sum = [](const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); };
  // The last term is a type rather than a count, so it adds at most one.
  return r.badSeedsAmount + r.bombsAmount + r.laserSeedsAmount + r.colorSeedsAmount +
         sum(r.badSeedsOnRadiuses) + sum(r.bombsOnRadiuses) + sum(r.laserSeedsOnRadiuses) +
         sum(r.colorSeedsOnRadiuses) + (r.gameplayChangingSeedType != Level::GCST_None ? 1 : 0);
}

}  // namespace

BenchWorld::BenchWorld(double dt)
    : resources_(Resources()),
      clock_(17),
      scopedClock_(clock_),
      engine_(Options(dt)),
      audio_(engine_, /*silent=*/true, [this](std::string_view n) { return resources_.sounds().Get(n); }) {
  // The generator is static state shared between worlds, so each one reseeds it to start from the
  // same sequence.
  engine::Random::InitState(1);
  RegisterGameContent(engine_);
}

Gameplay* BenchWorld::StartLevel(int index, std::string& error) {
  engine_.LoadSceneNow("Scene1");
  Gameplay* g = Gameplay::Instance();
  if (!g) {
    error = "Scene1 has no level run";
    return nullptr;
  }
  engine_.Step();
  g->SetLevelNumber(index);
  g->Play();
  // The arrival, and a lesson level's tutorial, end by themselves within a few seconds.
  const double start = engine_.time();
  while (g->IsPaused() && engine_.time() - start < 20) engine_.Step();
  // The wait also ends after 20 game seconds, about 1,200 steps at 1/60, so the pause is tested
  // again here.
  if (g->IsPaused() || !g->GetCurrentLevel()) {
    error = "the bird never landed on level " + std::to_string(index);
    return nullptr;
  }
  return g;
}

GameResources& BenchWorld::Resources() {
  static GameResources* resources = [] {
    auto* r = new GameResources;  // kept to the end of the process, past every engine
    for (const content::SoundInfo& info : content::SoundBank::Sounds()) r->sounds().Get(info.name);
    return r;
  }();
  return *resources;
}

std::vector<Level::FruitType> BenchWorld::AllKinds() {
  std::vector<Level::FruitType> kinds;
  for (int k = 0; k < content::kFruitKindCount; ++k) {
    const auto kind = static_cast<Level::FruitType>(k);
    kinds.push_back(kind);
  }
  return kinds;
}

std::string BenchWorld::KindName(Level::FruitType kind) {
  return std::string(content::kFruitKindNames.at(static_cast<size_t>(kind)));
}

int BenchWorld::BusiestLevel(Level::FruitType kind) {
  const content::LevelCatalog& catalog = Resources().levels();
  int best = -1;
  // Even a level with no seeds, {0, 0, false}, beats this, so -1 comes back only when no record
  // matches.
  std::tuple<int, int, bool> bestKey{-1, -1, false};
  for (int i = 0; i < content::kLevelCount; ++i) {
    const content::LevelRecord* r = catalog.Find(i);
    if (!r || r->fruitType != kind) continue;
    const std::tuple<int, int, bool> key{SeedCount(*r), SpecialCount(*r), r->insectPresent};
    // Tuples compare left to right: {30, 2, false} beats {30, 1, true}. Ties keep the lowest
    // index.
    if (key > bestKey) {
      bestKey = key;
      best = i;
    }
  }
  return best;
}

std::vector<int> BenchWorld::LevelsOf(Level::FruitType kind) {
  std::vector<int> out;
  for (int i = 0; i < content::kLevelCount; ++i) {
    const content::LevelRecord* r = Resources().levels().Find(i);
    if (r && r->fruitType == kind) out.push_back(i);
  }
  return out;
}
