// A busy level's frame at 1080x1920 on the off-screen software target, drawn through
// the canvas, next to the same triangles sent as prebuilt arrays with plain SDL calls.
// The canvas frame should stay within 1.5x of the plain one.

#include "bench/render/captured_frame.h"

#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/offscreen_target.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Deterministic positions and sizes without touching the game's generator.
struct Lcg {
  std::uint32_t state = 12345;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

struct Shape {
  bool circle;
  Vector2 center;
  float radius;
  int sides;  // for polygons
  float spin;
  Color color;
  int layer;
};

struct Scene {
  std::vector<Shape> shapes;
  std::vector<std::vector<Vector2>> strokes;
  std::vector<std::string> labels;
  std::vector<Vector2> polygonScratch;
};

Scene MakeScene() {
  Scene s;
  Lcg rng;
  // 150 circles and polygons. At 100 px per unit, radii from 0.18 to 1.6 give the
  // curves 16 to 48 segments.
  for (int i = 0; i < 150; ++i) {
    Shape sh;
    sh.circle = i % 3 != 0;
    sh.center = {rng.Next(-5.0f, 5.0f), rng.Next(-9.0f, 9.0f)};
    sh.radius = rng.Next(0.18f, 1.6f);
    sh.sides = 16 + static_cast<int>(rng.Next(0, 32.99f));
    sh.spin = rng.Next(0, 360);
    // Most level art is opaque; every fourth shape is see-through.
    sh.color = {rng.Next(0.2f, 1), rng.Next(0.2f, 1), rng.Next(0.2f, 1),
                i % 4 == 0 ? rng.Next(0.6f, 0.95f) : 1.0f};
    sh.layer = static_cast<int>(rng.Next(0, 2.99f));
    s.shapes.push_back(sh);
  }
  for (int i = 0; i < 30; ++i) {
    std::vector<Vector2> path;
    Vector2 p{rng.Next(-5, 5), rng.Next(-9, 9)};
    for (int k = 0; k < 8; ++k) {
      path.push_back(p);
      p += Vector2{rng.Next(-0.8f, 0.8f), rng.Next(-0.8f, 0.8f)};
    }
    s.strokes.push_back(std::move(path));
  }
  const char* words[] = {"关卡", "Level", "种子", "Coins", "小鸟", "Stars"};
  for (int i = 0; i < 20; ++i) s.labels.push_back(std::string(words[i % 6]) + " " + std::to_string(i + 1));
  return s;
}

void DrawScene(Canvas& canvas, Scene& scene) {
  canvas.BeginFrame(Color::black());
  canvas.SetCamera({{0, 0}, kHeight / 200.0f, 0});  // 100 px per unit
  canvas.SetSorting(-10, 0);
  canvas.FillRectGradient({-5.5f, -9.7f, 11, 19.4f}, Color::Hex(0x88ccff), Color::Hex(0x88ccff),
                          Color::Hex(0x203060), Color::Hex(0x203060));
  for (const Shape& sh : scene.shapes) {
    canvas.SetSorting(sh.layer, 0);
    if (sh.circle) {
      canvas.FillCircle(sh.center, sh.radius, sh.color);
    } else {
      scene.polygonScratch.clear();
      for (int k = 0; k < sh.sides; ++k) {
        const float a = (sh.spin + 360.0f * k / sh.sides) * kDeg2Rad;
        scene.polygonScratch.push_back(
            {sh.center.x + std::cos(a) * sh.radius, sh.center.y + std::sin(a) * sh.radius});
      }
      canvas.FillPolygon(scene.polygonScratch, sh.color);
    }
  }
  canvas.SetSorting(5, 0);
  const StrokeStyle stroke{0.08f, -1, Color::white(), Color{1, 1, 0, 1}, true, LineCap::Round};
  for (const auto& path : scene.strokes) canvas.StrokePolyline(path, stroke);
  canvas.SetSpace(Space::CanvasUnits);
  canvas.SetSorting(10, 0);
  TextStyle text;
  text.size = 48;
  for (std::size_t i = 0; i < scene.labels.size(); ++i) {
    canvas.DrawText(scene.labels[i], {180.0f + 360.0f * (i % 3), 1800.0f - 90.0f * (i / 3)}, text);
  }
  canvas.EndFrame();
}

struct Fixture {
  std::unique_ptr<OffscreenTarget> target = OffscreenTarget::Create(kWidth, kHeight);
  std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>(*target);
  Scene scene = MakeScene();
  bench::CapturedFrame baseline;  // what the canvas sent for this scene

  Fixture() {
    DrawScene(*canvas, scene);
    baseline.Capture(canvas->Frame());
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_CanvasFrame(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    DrawScene(*f.canvas, f.scene);
    SDL_RenderFlush(f.target->Renderer());  // the software renderer rasterises here
  }
  const FrameStats& stats = f.canvas->LastFrameStats();
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["sdl_calls"] = static_cast<double>(stats.batches);
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

void BM_PlainSdlFrame(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.baseline.Draw(f.target->Renderer());
  state.counters["triangles"] = static_cast<double>(f.baseline.Triangles());
  state.counters["sdl_calls"] = static_cast<double>(f.baseline.calls.size());
}
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond);

// The canvas's own share: building and sorting the frame, text lookups included,
// with the drawing itself left out (a 1x1 target rasterises almost nothing).
void BM_CanvasBuildOnly(benchmark::State& state) {
  auto tiny = OffscreenTarget::Create(1, 1);
  Canvas canvas(*tiny);
  Scene scene = MakeScene();
  for (auto _ : state) {
    DrawScene(canvas, scene);
    SDL_RenderFlush(tiny->Renderer());
  }
}
BENCHMARK(BM_CanvasBuildOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
