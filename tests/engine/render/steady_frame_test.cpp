// Counts every C++ allocation while a flag is up, to show that a steady frame (the
// same scene drawn again) allocates nothing once its buffers have grown.

#include "render_test_util.h"

#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Up only around the measured frames, so what the setup, the warm-up and the test framework
// allocate stays out of the count.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which here would read as out of memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// These replace the operators for the whole program. New and delete must change together: the
// memory comes from malloc, so it has to go back through free.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

TEST(CanvasSteadyFrame, AllocatesNothingOnceWarm) {
  auto target = OffscreenTarget::Create(270, 480);
  ASSERT_NE(target, nullptr);
  Canvas canvas(*target);
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = i * kPi / 5;
    // Ten points 36 degrees apart, at radius 1 and 0.5 in turn, make a concave star. It is built
    // outside the frame so that growing the vector is not counted.
    star.push_back({std::cos(a) * (i % 2 ? 0.5f : 1.0f), std::sin(a) * (i % 2 ? 0.5f : 1.0f)});
  }
  const std::vector<Vector2> path{{-3, -3}, {-1, 2}, {1, -2}, {3, 3}};
  const auto frame = [&] {
    canvas.BeginFrame();
    for (int i = 0; i < 40; ++i) {
      canvas.SetSorting(i % 3, -i);
      // The integer division picks the row: i = 39 is column 7, row 4, so its centre is (3, 2).
      canvas.FillCircle({(i % 8) - 4.0f, (i / 8) - 2.0f}, 0.3f + 0.02f * i, Color{1, 0, 0, 0.8f});
    }
    canvas.PushTransform(Affine2::TRS({1, 1}, 30, {1, 1}));
    canvas.FillPolygon(star, Color::white());
    canvas.PopTransform();
    canvas.StrokePolyline(path, {0.1f, -1, Color::white(), Color::black(), true, LineCap::Round});
    canvas.BeginFill({FillMethod::Radial360, 0.7f, {-1, -1, 2, 2}});
    canvas.FillRoundedRect({-1, -1, 2, 2}, 0.3f, Color{0, 1, 0, 1});
    canvas.EndFill();
    canvas.SetSpace(Space::CanvasUnits);
    canvas.DrawText("关卡 12", {540, 1800}, {});
    canvas.DrawText("Level 12", {540, 1700}, {});
    canvas.FillScreen(Color{0, 0, 0, 0.2f});
    canvas.EndFrame();
  };
  // Buffers grow and caches fill here, before the flag goes up.
  frame();
  frame();
  gAllocations = 0;
  gCounting = true;
  frame();
  frame();
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  // Keeps a canvas that drew nothing from passing.
  EXPECT_GT(canvas.LastFrameStats().triangles, 500u);
}

}  // namespace
}  // namespace engine
