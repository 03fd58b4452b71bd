// The level run of the busiest level of each built fruit kind, through the real level
// scene: one steady frame with the bird running (next to the same transform math on flat
// arrays), building the level object from its template, and whole levels played by the bot
// (game seconds simulated per wall second).

#include "bench/level/allocation_counter.h"
#include "bench/level/bench_world.h"

#include "app/autoplay.h"
#include "content/levels/level_record.h"
#include "content/scenes/game_content.h"
#include "engine/core/math.h"
#include "level/hen.h"
#include "level/insect.h"
#include "level/seed.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Kind = Level::FruitType;

constexpr int kSteadyFrames = 10'000;

// ---- one frame ----------------------------------------------------------------------------

void BM_LevelFrame(benchmark::State& state, Kind kind) {
  const int index = BenchWorld::BusiestLevel(kind);
  BenchWorld world;
  std::string error;
  Gameplay* g = world.StartLevel(index, error);
  if (!g) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine& engine = world.engine();
  engine.RunFrames(120);  // past the landing's last animation blends
  // Ten thousand frames (almost three minutes of play, worms and all) may not reach the heap.
  const uint64_t steadyBefore = bench::AllocationCount();
  engine.RunFrames(kSteadyFrames);
  const uint64_t steadyAllocations = bench::AllocationCount() - steadyBefore;
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) engine.Step();
  const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["allocs_10k_frames"] = static_cast<double>(steadyAllocations);
  state.counters["seeds"] = static_cast<double>(g->GetCurrentLevel()->GetAllSeeds().size());
  state.counters["objects"] = static_cast<double>(engine.objects().size());
  state.SetLabel("level " + std::to_string(index));
}

// The transform math of the level's frame on flat arrays, for every seed the level built (all
// its rings or rows, at the places and scales the level gave them): the seeds turning with the
// fruit, the bird's holder turning about the centre and the bird gliding after it, and the hit
// measure of every seed against the beak (distance over scaled radius).
void BM_FlatRingBaseline(benchmark::State& state, Kind kind) {
  const int index = BenchWorld::BusiestLevel(kind);
  const content::LevelRecord* record = BenchWorld::Resources().levels().Find(index);
  BenchWorld world;
  std::string error;
  Gameplay* g = record ? world.StartLevel(index, error) : nullptr;
  if (!g) {
    state.SkipWithError(record ? error.c_str() : "no level record");
    return;
  }
  const engine::Transform& fruit = g->GetCurrentLevel()->transform();
  std::vector<float> localX, localY, scale;
  for (const engine::Ref<Seed>& seed : g->GetCurrentLevel()->GetAllSeeds()) {
    if (!seed) continue;
    const engine::Vector3 p = fruit.InverseTransformPoint(seed->transform().position());
    localX.push_back(p.x);
    localY.push_back(p.y);
    scale.push_back(seed->transform().lossyScale().x);
  }
  const size_t n = localX.size();
  std::vector<float> worldX(n), worldY(n);
  const Hen* hen = Hen::Instance();
  const engine::Vector3 start =
      hen ? fruit.InverseTransformPoint(hen->transform().position()) : engine::Vector3{0, -record->radius, 0};
  const float henRadius = std::sqrt(start.x * start.x + start.y * start.y),
              dt = static_cast<float>(BenchWorld::kFrameDt);
  float fruitAngle = 0, henAngle = 0, henX = start.x, henY = start.y;
  for (auto _ : state) {
    fruitAngle += record->speed * dt;
    henAngle += record->henSpeed * dt;
    const float c = std::cos(fruitAngle * engine::kDeg2Rad), s = std::sin(fruitAngle * engine::kDeg2Rad);
    for (size_t i = 0; i < n; ++i) {
      worldX[i] = c * localX[i] - s * localY[i];
      worldY[i] = s * localX[i] + c * localY[i];
    }
    // The holder hangs below its turning pivot on the bird's circle; the bird glides toward it.
    const float hc = std::cos(henAngle * engine::kDeg2Rad), hs = std::sin(henAngle * engine::kDeg2Rad);
    const float holderX = henRadius * hs, holderY = -henRadius * hc;
    const float dx = holderX - henX, dy = holderY - henY, d = std::sqrt(dx * dx + dy * dy);
    const float step = Hen::kGlideSpeed * dt;
    if (d <= step || d == 0) {
      henX = holderX;
      henY = holderY;
    } else {
      henX += dx / d * step;
      henY += dy / d * step;
    }
    float best = record->seedsWidth;
    size_t chosen = n;
    for (size_t i = 0; i < n; ++i) {
      const float ex = worldX[i] - henX, ey = worldY[i] - henY;
      const float m = std::sqrt(ex * ex + ey * ey) / (scale[i] * 0.2f);
      if (m < best) {
        best = m;
        chosen = i;
      }
    }
    benchmark::DoNotOptimize(chosen);
    benchmark::DoNotOptimize(worldX.data());
    benchmark::DoNotOptimize(worldY.data());
  }
  state.counters["seeds"] = static_cast<double>(n);
  state.SetLabel("level " + std::to_string(index));
}

// ---- building the level ---------------------------------------------------------------------

// Instantiating the level's template in the running level scene: the object tree, every seed
// and the fruit's Init. Taking it down again is left out of the time.
void BM_LevelBuild(benchmark::State& state, Kind kind) {
  const int index = BenchWorld::BusiestLevel(kind);
  BenchWorld world;
  engine::Engine& engine = world.engine();
  engine.LoadSceneNow("Scene1");
  engine.Step();
  const std::string name = LevelTemplateName(index);
  size_t objects = 0;
  for (auto _ : state) {
    engine::GameObject* level = engine.Instantiate(name);
    state.PauseTiming();
    if (!level) {
      state.SkipWithError(("template " + name + " made nothing").c_str());
      break;
    }
    objects = engine.objects().size();
    engine::Destroy(level);
    // The insect runs loose at the scene's root; a scene reload takes it in the game.
    for (Insect* bug : engine.FindObjectsOfType<Insect>(true)) engine::Destroy(bug->gameObject());
    engine.Step();
    objects -= engine.objects().size();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetLabel("level " + std::to_string(index));
}

// ---- whole levels ---------------------------------------------------------------------------

// The bot plays the levels to their end; each iteration's time is the bot's own wall time
// from landing to the end screen (the scene reloads between tries are left out).
void RunBot(benchmark::State& state, const std::vector<int>& levels) {
  BenchWorld world;
  engine::Engine& engine = world.engine();
  engine.LoadSceneNow("Scene1");
  long long frames = 0;
  double wall = 0;
  int failed = 0;
  for (auto _ : state) {
    Autoplay bot(engine);
    double iterationWall = 0;
    for (const AutoplayResult& r : bot.Run(levels)) {
      frames += r.frames;
      iterationWall += r.wallSeconds;
      failed += !r.won;
    }
    wall += iterationWall;
    state.SetIterationTime(iterationWall);
  }
  const double gameSeconds = static_cast<double>(frames) * BenchWorld::kFrameDt;
  state.counters["game_s_per_wall_s"] = wall > 0 ? gameSeconds / wall : 0;
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["failed"] = benchmark::Counter(failed, benchmark::Counter::kAvgIterations);
}

void BM_BotBusiestLevel(benchmark::State& state, Kind kind) {
  state.SetLabel("level " + std::to_string(BenchWorld::BusiestLevel(kind)));
  RunBot(state, {BenchWorld::BusiestLevel(kind)});
}

void BM_BotEveryLevel(benchmark::State& state, Kind kind) { RunBot(state, BenchWorld::LevelsOf(kind)); }

// ---- registration, one row per built fruit kind -----------------------------------------------

const bool registered = [] {
  for (Kind kind : BenchWorld::AllKinds()) {
    const std::string k = BenchWorld::KindName(kind);
    benchmark::RegisterBenchmark(("BM_LevelFrame/" + k).c_str(), BM_LevelFrame, kind)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_FlatRingBaseline/" + k).c_str(), BM_FlatRingBaseline, kind)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_LevelBuild/" + k).c_str(), BM_LevelBuild, kind)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_BotBusiestLevel/" + k).c_str(), BM_BotBusiestLevel, kind)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_BotEveryLevel/" + k).c_str(), BM_BotEveryLevel, kind)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
