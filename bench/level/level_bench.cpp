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
  const uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) engine.Step();
  const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["seeds"] = static_cast<double>(g->GetCurrentLevel()->GetAllSeeds().size());
  state.counters["objects"] = static_cast<double>(engine.objects().size());
  state.SetLabel("level " + std::to_string(index));
}

// The transform math of a ring level's frame on flat arrays: the seeds turning with the
// fruit, the bird's holder turning about the centre and the bird gliding after it, and the
// hit measure of every seed against the beak (distance over scaled radius).
void BM_FlatRingBaseline(benchmark::State& state, Kind kind) {
  const content::LevelRecord* record = BenchWorld::Resources().levels().Find(BenchWorld::BusiestLevel(kind));
  if (!record) {
    state.SkipWithError("no level record");
    return;
  }
  const size_t n = static_cast<size_t>(record->seedsAmount);
  const float radius = record->radius, dt = static_cast<float>(BenchWorld::kFrameDt);
  std::vector<float> localX(n), localY(n), scale(n), worldX(n), worldY(n);
  for (size_t i = 0; i < n; ++i) {
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(n) * engine::kDeg2Rad;
    localX[i] = radius * std::sin(a);
    localY[i] = radius * std::cos(a);
    scale[i] = 0.9f + 0.2f * static_cast<float>(i % 3);
  }
  float fruitAngle = 0, henAngle = 0, henX = 0, henY = -radius;
  for (auto _ : state) {
    fruitAngle += record->speed * dt;
    henAngle += record->henSpeed * dt;
    const float c = std::cos(fruitAngle * engine::kDeg2Rad), s = std::sin(fruitAngle * engine::kDeg2Rad);
    for (size_t i = 0; i < n; ++i) {
      worldX[i] = c * localX[i] - s * localY[i];
      worldY[i] = s * localX[i] + c * localY[i];
    }
    // The holder hangs at -radius below its turning pivot; the bird glides toward it.
    const float hc = std::cos(henAngle * engine::kDeg2Rad), hs = std::sin(henAngle * engine::kDeg2Rad);
    const float holderX = radius * hs, holderY = -radius * hc;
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
