// The change from the logo (the health notice's successor) to the start screen, frame by frame as a
// window shows it: each frame's game step and its drawing at 540x960 on the off-screen target. The
// longest frame is what a player sees as a hitch; it should stay under 50 ms.

#include "bench/level/bench_world.h"

#include "engine/present/scene_renderer.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LogoToStartScreen(benchmark::State& state) {
  double longest = 0, longestStep = 0, longestDraw = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BenchWorld>();
    engine::Engine& engine = world->engine();
    engine.SetScreenSize(540, 960);
    auto target = engine::OffscreenTarget::Create(540, 960);
    engine::Canvas canvas(*target);
    engine::SceneRenderer renderer(canvas);
    engine.LoadSceneNow("LogoScene");
    state.ResumeTiming();
    int after = -1;
    for (int frame = 0; frame < 2000 && after < 60; ++frame) {
      const auto t0 = Clock::now();
      engine.Step();
      const auto t1 = Clock::now();
      renderer.Render(engine);
      const auto t2 = Clock::now();
      if (Ms(t2 - t0) > longest) {
        longest = Ms(t2 - t0);
        longestStep = Ms(t1 - t0);
        longestDraw = Ms(t2 - t1);
      }
      if (after >= 0 || engine.activeSceneName() == "Scene1") ++after;
    }
    state.PauseTiming();
    if (after < 0) state.SkipWithError("the start screen never opened");
    state.counters["frames"] = static_cast<double>(engine.frameCount());
    world.reset();
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["its_step_ms"] = longestStep;
  state.counters["its_drawing_ms"] = longestDraw;
}
BENCHMARK(BM_LogoToStartScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
