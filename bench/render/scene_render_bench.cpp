// The busiest corn level's 1080x1920 frame on the off-screen software target, drawn by the
// scene renderer through the canvas, next to the same triangles sent as prebuilt arrays with
// plain SDL calls. The scene frame should stay within 1.5x of the plain one.

#include "bench/level/bench_world.h"
#include "bench/render/captured_frame.h"

#include "engine/gfx/camera.h"
#include "engine/present/picture_renderer.h"
#include "engine/present/scene_renderer.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/png.h"
#include "level/hen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The level running with the bird on the fruit, and one drawing of it captured for the
// baseline. Built once: the engine is one per process.
struct Fixture {
  BenchWorld world;
  std::string error;
  std::unique_ptr<engine::OffscreenTarget> target = engine::OffscreenTarget::Create(kWidth, kHeight);
  std::unique_ptr<engine::Canvas> canvas;
  std::unique_ptr<engine::SceneRenderer> renderer;
  int level = BenchWorld::BusiestLevel(Level::FruitType::Corn);
  bench::CapturedFrame baseline;
  engine::FrameStats stats;

  Fixture() {
    if (!target) {
      error = "no off-screen target";
      return;
    }
    world.engine().SetScreenSize(kWidth, kHeight);
    if (!world.StartLevel(level, error)) return;
    world.engine().RunFrames(120);  // past the landing and the interface's fades
    canvas = std::make_unique<engine::Canvas>(*target);
    renderer = std::make_unique<engine::SceneRenderer>(*canvas);
    renderer->Render(world.engine());
    baseline.Capture(canvas->Frame());
    stats = canvas->LastFrameStats();
    // With COORAVEL_SHOT_DIR set, the measured picture is written there to look at.
    engine::RgbaImage picture;
    if (const char* dir = std::getenv("COORAVEL_SHOT_DIR");
        dir && target->ReadPixels(picture) &&
        !engine::WritePng(std::string(dir) + "/bench_scene.png", picture)) {
      error = "cannot write the picture to " + std::string(dir);
    }
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SceneFrame(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  // The same frame every time: the scene stands still while it is drawn.
  for (auto _ : state) {
    f.renderer->Render(f.world.engine());
    SDL_RenderFlush(f.target->Renderer());  // the software renderer rasterises here
  }
  const engine::FrameStats& stats = f.canvas->LastFrameStats();
  state.counters["items"] = static_cast<double>(stats.items);
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["sdl_calls"] = static_cast<double>(stats.batches);
  state.SetLabel("level " + std::to_string(f.level));
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

void BM_ScenePlainSdlFrame(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) f.baseline.Draw(f.target->Renderer());
  state.counters["triangles"] = static_cast<double>(f.stats.triangles);
  state.counters["sdl_calls"] = static_cast<double>(f.baseline.calls.size());
}
BENCHMARK(BM_ScenePlainSdlFrame)->Unit(benchmark::kMillisecond);

// The scene renderer's and canvas's own share (walking the scene, skeletons, tessellation,
// sorting, text lookups) with the rasterising left out: the same scene on a 1x1 target.
void BM_SceneBuildOnly(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  auto tiny = engine::OffscreenTarget::Create(1, 1);
  engine::Canvas canvas(*tiny);
  engine::SceneRenderer renderer(canvas);
  for (auto _ : state) {
    renderer.Render(f.world.engine());
    SDL_RenderFlush(tiny->Renderer());
  }
}
BENCHMARK(BM_SceneBuildOnly)->Unit(benchmark::kMicrosecond);

// One picture of the fire-run trail: the trail camera draws the bird into its slot's
// picture (software, off screen) and the pixels are read back. A fire run asks for
// twenty a second.
void BM_TrailPicture(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  engine::PictureRenderer pictures(f.world.engine());
  Hen* hen = Hen::Instance();
  if (!hen || !hen->trailCamera || hen->henPhotos.empty()) {
    state.SkipWithError("the level scene has no trail camera");
    return;
  }
  hen->trailCamera->targetTexture = hen->henPhotos.front();
  for (auto _ : state) {
    if (!hen->trailCamera->Render()) {
      state.SkipWithError("the trail picture could not be drawn");
      return;
    }
  }
}
BENCHMARK(BM_TrailPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
