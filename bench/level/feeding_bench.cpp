// A frame of the feeding mode with many grains in flight, through the real "Feeding" scene
// and its physics: six chicks reaching for the grains near them, grains bouncing off the
// perches, and the cannon firing a new grain every frame (or holding still, to see the frame
// without the grain made that frame).

#include "bench/level/bench_world.h"
#include "tests/support/allocation_counter.h"

#include "content/scenes/feeding_scene.h"
#include "engine/physics/physics_body.h"
#include "modes/chick.h"
#include "modes/feeding.h"

#include <benchmark/benchmark.h>

namespace {

// Loads the scene with a fast cannon and six narrow perches and runs until the chicks
// stand. The border and the chicks' mouths are taken away, so the game neither ends nor
// clears its level: grains fly until they are far past the field and are let go.
Feeding* StartFeeding(engine::Engine& engine) {
  engine.LoadSceneNow(kFeedingSceneName);
  Feeding* f = Feeding::Instance();
  if (!f) return nullptr;
  f->levels = {{150, {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f}}};
  engine.Step();
  for (int i = 0; i < 600 && f->IsPaused(); ++i) engine.Step();
  if (engine::GameObject* border = engine.FindByName("Border")) engine::Destroy(border);
  for (const auto& chick : f->GetChicks()) {
    if (chick) engine::Destroy(chick->GetComponent<engine::PhysicsBody2D>());
  }
  engine.Step();
  return f;
}

void BM_FeedingFrame(benchmark::State& state) {
  const bool firing = state.range(0) != 0;
  BenchWorld world;
  engine::Engine& engine = world.engine();
  Feeding* f = StartFeeding(engine);
  if (!f || f->IsPaused()) {
    state.SkipWithError("the feeding scene did not start");
    return;
  }
  // A second of firing fills the field; without firing, that many stay in flight meanwhile.
  for (int i = 0; i < 60; ++i) {
    f->Shoot();
    engine.Step();
  }
  // Firing, ten more seconds fill the grain pool (grains in flight, bursts playing out), as
  // any game does in its first seconds; the no-firing run then flies what the field holds.
  if (firing) {
    for (int i = 0; i < 600; ++i) {
      f->Shoot();
      engine.Step();
    }
  }
  double inFlight = 0;
  const uint64_t allocationsBefore = test_support::AllocationCount();
  for (auto _ : state) {
    if (firing) f->Shoot();
    engine.Step();
    inFlight += static_cast<double>(f->GetBullets().size());
  }
  // Read before the counters are set: adding a counter allocates.
  const uint64_t allocations = test_support::AllocationCount() - allocationsBefore;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["grains"] = benchmark::Counter(inFlight / frames);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["physics_steps"] = static_cast<double>(engine::physics::StepsTaken());
}

BENCHMARK(BM_FeedingFrame)->Arg(1)->ArgName("firing");
BENCHMARK(BM_FeedingFrame)->Arg(0)->ArgName("firing")->Iterations(40);

}  // namespace
