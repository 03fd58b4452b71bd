// The level run of the busiest level of each built fruit kind, through the real level
// scene: one steady frame with the bird running (next to the same work on flat arrays),
// building the level object from its template, and whole levels played by the bot (game
// seconds simulated per wall second).

#include "bench/level/allocation_counter.h"
#include "bench/level/bench_world.h"
#include "bench/level/flat_frame.h"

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

// The same frame's work on flat arrays (flat_frame.h): the running rigs' states, the rigs
// posed each frame, the sequences, the fruit, the bird, the insect and the pea's rows, from
// the state the level reached after the same 10,120 frames as BM_LevelFrame's.
void BM_FlatFrameBaseline(benchmark::State& state, Kind kind) {
  const int index = BenchWorld::BusiestLevel(kind);
  BenchWorld world;
  std::string error;
  Gameplay* g = world.StartLevel(index, error);
  if (!g) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.engine().RunFrames(120 + kSteadyFrames);
  flat::Frame f = flat::Gather(world.engine(), *g);
  const auto dt = static_cast<float>(BenchWorld::kFrameDt);
  for (auto _ : state) {
    float sum = flat::Step(f, dt);
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
  state.counters["tracks"] = static_cast<double>(f.tracks.size());
  state.counters["posed_rigs"] = static_cast<double>(f.posed.size());
  state.counters["posed_bones"] = static_cast<double>(f.boneParent.size());
  state.counters["sequences"] = static_cast<double>(f.sequenceLeft.size());
  state.counters["peas"] = static_cast<double>(f.pea ? f.peaAt.size() : 0);
  state.counters["end_lookups"] =
      benchmark::Counter(static_cast<double>(f.endLookups) / static_cast<double>(state.iterations()));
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
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t allocationsBefore = bench::AllocationCount();
    engine::GameObject* level = engine.Instantiate(name);
    state.PauseTiming();
    allocations += bench::AllocationCount() - allocationsBefore;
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
  // Heap allocations of one build (the recycled pool's blocks are not counted).
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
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
    benchmark::RegisterBenchmark(("BM_FlatFrameBaseline/" + k).c_str(), BM_FlatFrameBaseline, kind)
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
