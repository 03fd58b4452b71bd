/*
 * Checks the two kinds of render target through what they share and where they differ. An
 * off-screen target must refuse impossible sizes with a log line, and a window must give nearly
 * the same pixels as an off-screen target for one set of canvas calls. Window events must be
 * claimed only when they concern that window's size. The window tests skip themselves where no
 * window can be made.
 */
#include "render_test_util.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/window_target.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(OffscreenTarget, RefusesSizesOutOfRange) {
  LogCapture log;
  EXPECT_EQ(OffscreenTarget::Create(0, 10), nullptr);
  EXPECT_EQ(OffscreenTarget::Create(10, -1), nullptr);
  EXPECT_EQ(OffscreenTarget::Create(100000, 10), nullptr);
  EXPECT_TRUE(log.AnyLineHas("out of range"));
  const auto ok = OffscreenTarget::Create(3, 2);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Width(), 3);
  EXPECT_EQ(ok->Height(), 2);
}

// The same canvas calls give the same picture in a window (SDL's dummy video driver
// in tests) as off screen: one code path serves both.
TEST(WindowTarget, DrawsLikeTheOffscreenTarget) {
  WindowDef def;
  def.width = 120;
  def.height = 80;
  def.vsync = false;
  auto window = WindowTarget::Create(def);
  if (window == nullptr) GTEST_SKIP() << "no video driver available";
  auto offscreen = OffscreenTarget::Create(120, 80);
  ASSERT_NE(offscreen, nullptr);
  const auto draw = [](RenderTarget& target) {
    Canvas canvas(target);
    canvas.BeginFrame(Color{0, 0, 0.2f, 1});
    canvas.SetCamera({{0, 0}, 2, 0});
    canvas.FillCircle({1, 0}, 0.8f, Color{1, 0.5f, 0, 1});
    canvas.StrokeLine({-2, -1}, {0, 1}, {0.2f, -1, Color::white()});
    canvas.EndFrame();
    // Read before Present, since SDL does not promise the back buffer's contents afterwards.
    RgbaImage image;
    EXPECT_TRUE(target.ReadPixels(image));
    target.Present();
    return image;
  };
  const RgbaImage a = draw(*window);
  const RgbaImage b = draw(*offscreen);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int different = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) different += test::Near(a.At(x, y), b.At(x, y), 4) ? 0 : 1;
  // At 120 by 80 this allows 48 of the 9,600 pixels to differ by more than the tolerance.
  EXPECT_LE(different, a.width * a.height / 200);  // a renderer may round edges differently
  // A fixed expected colour, so two equally blank pictures cannot pass: this pixel lies inside the
  // circle, whose green of 0.5 becomes 128.
  EXPECT_TRUE(test::Near(a.At(90, 40), {255, 128, 0, 255}, 4));
}

TEST(WindowTarget, ReportsItsOwnResizes) {
  WindowDef def;
  def.width = 100;
  def.height = 60;
  def.vsync = false;
  auto window = WindowTarget::Create(def);
  if (window == nullptr) GTEST_SKIP() << "no video driver available";
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // The event is built by hand, so it needs the window's real id to count as its own.
  event.window.windowID = SDL_GetWindowID(window->Window());
  event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  EXPECT_TRUE(window->HandleEvent(event));
  event.window.windowID += 1000;  // someone else's window
  EXPECT_FALSE(window->HandleEvent(event));
  event.type = SDL_KEYDOWN;
  EXPECT_FALSE(window->HandleEvent(event));
}

}  // namespace
}  // namespace engine
