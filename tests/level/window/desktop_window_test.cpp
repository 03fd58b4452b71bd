// The desktop window on a real X server, with and without a window manager: full screen covers
// the display in fact (not only in SDL's bookkeeping) and comes back, a stored place off every
// display opens the window centred, and closing and reopening keeps the window where it was.

#include "x_display.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/present/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

using window_test::Deadline;
using window_test::RealGeometry;
using window_test::XDisplay;
using window_test::XGeometry;

constexpr XGeometry kWholeDisplay{0, 0, XDisplay::kWidth, XDisplay::kHeight};
// Far beyond what opening a window takes even on a loaded machine (well under a second).
constexpr std::chrono::seconds kOpenLimit{20};

std::string Text(const std::optional<XGeometry>& g) {
  if (!g) return "no window";
  return std::to_string(g->x) + "," + std::to_string(g->y) + " " + std::to_string(g->width) + "x" +
         std::to_string(g->height);
}

class DesktopWindow : public ::testing::Test {
 protected:
  void TearDown() override {
    platform_.reset();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  // A window on the display as the game opens one (resizable, at the stored place if any).
  bool Open(const XDisplay& display, engine::WindowDef def) {
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    def.vsync = false;
    // SDL waits, without a limit of its own, for the server (or its manager) to map the window.
    const Deadline deadline(display, kOpenLimit, "waiting for the window to be mapped");
    platform_ = engine::SdlPlatform::Create(engine_, def, {});
    return platform_ != nullptr;
  }
  SDL_Window* Window() const { return platform_->window().Window(); }
  std::optional<XGeometry> Real() const { return RealGeometry(Window()); }
  // Runs the window's events as the game's loop does, until `done` holds or the limit passes.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    // A single pass of events may block inside SDL (a full-screen change waits for the server).
    const Deadline deadline(*display_, limit + kOpenLimit, "running the window's events");
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      platform_->PumpEvents(engine_);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void Pump(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
  }
  void PressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(Window());
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
  }
  XGeometry DrawnOn() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(platform_->window().Renderer(), &w, &h);
    return {0, 0, w, h};
  }

  // A display of the kind for this test; outlives the window (the members go in reverse order).
  const XDisplay& StartDisplay(XDisplay::Kind kind) { return display_.emplace(kind); }

  std::optional<XDisplay> display_;
  engine::Engine engine_;
  std::unique_ptr<engine::SdlPlatform> platform_;
};

TEST_F(DesktopWindow, FullScreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
  const XDisplay& display = StartDisplay(XDisplay::Kind::OwnWithoutManager);
  ASSERT_TRUE(display.error().empty()) << display.error();
  if (display.name().empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";
  ASSERT_TRUE(Open(display, {}));
  Pump(std::chrono::milliseconds(200));
  const std::optional<XGeometry> windowed = Real();
  ASSERT_TRUE(windowed);
  EXPECT_EQ(windowed->width, 540);

  PressF11();
  // Nobody acts on a full-screen request here: SDL alone would take the window for display-sized
  // and draw a display's worth of picture into a window that stayed small (seen as black).
  EXPECT_TRUE(PumpUntil([&] {
    return Real() == kWholeDisplay && engine_.screenHeight() == XDisplay::kHeight;
  })) << "the window is at "
      << Text(Real()) << ", the game's screen " << engine_.screenWidth() << "x" << engine_.screenHeight();
  const XGeometry drawn = DrawnOn();
  EXPECT_EQ(drawn.width, Real()->width);
  EXPECT_EQ(drawn.height, Real()->height);
  EXPECT_TRUE(platform_->FullScreen());
  const engine::WindowPlace kept = platform_->Place();
  EXPECT_TRUE(kept.fullScreen);
  EXPECT_EQ(kept.x, windowed->x);
  EXPECT_EQ(kept.y, windowed->y);
  EXPECT_EQ(kept.width, 540);

  PressF11();
  EXPECT_TRUE(PumpUntil([&] { return Real() == windowed; })) << "the window is at " << Text(Real());
  EXPECT_EQ(DrawnOn().width, 540);
  EXPECT_FALSE(platform_->FullScreen());
  EXPECT_EQ(platform_->Place().width, 540);
  EXPECT_EQ(platform_->Place().height, 960);
  EXPECT_FALSE(platform_->Place().fullScreen);
}

TEST_F(DesktopWindow, AStoredFullScreenOpensCoveringTheDisplayWithoutAWindowManager) {
  const XDisplay& display = StartDisplay(XDisplay::Kind::OwnWithoutManager);
  ASSERT_TRUE(display.error().empty()) << display.error();
  if (display.name().empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";
  engine::WindowDef def;
  def.fullScreen = true;
  ASSERT_TRUE(Open(display, def));
  EXPECT_TRUE(PumpUntil([&] { return Real() == kWholeDisplay; })) << "the window is at " << Text(Real());
  EXPECT_EQ(DrawnOn().width, XDisplay::kWidth);
  EXPECT_TRUE(platform_->Place().fullScreen);
  EXPECT_EQ(platform_->Place().width, 540);  // the size it comes back to
}

TEST_F(DesktopWindow, AFirstWindowTallerThanTheDisplayOpensSmallerAtTheSameShape) {
  const XDisplay& display = StartDisplay(XDisplay::Kind::OwnWithoutManager);
  ASSERT_TRUE(display.error().empty()) << display.error();
  if (display.name().empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";
  engine::WindowDef def;  // 540x960, a first run's: the 1024-high display has room for 921 of it
  def.fitDisplay = true;
  ASSERT_TRUE(Open(display, def));
  const XGeometry fitted{(XDisplay::kWidth - 518) / 2, (XDisplay::kHeight - 921) / 2, 518, 921};
  EXPECT_TRUE(PumpUntil([&] { return Real() == fitted; })) << "the window is at " << Text(Real());
  EXPECT_EQ(platform_->Place().height, 921);
}

TEST_F(DesktopWindow, AStoredPlaceMostlyOffTheDisplayOpensCentred) {
  const XDisplay& display = StartDisplay(XDisplay::Kind::OwnWithoutManager);
  ASSERT_TRUE(display.error().empty()) << display.error();
  if (display.name().empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";
  const XGeometry centred{(XDisplay::kWidth - 540) / 2, (XDisplay::kHeight - 960) / 2, 540, 960};
  struct Case {
    int x, y;
    XGeometry opens;
  };
  const Case cases[] = {
      {30000, 30000, centred},         // a display that is gone
      {100, 50, {100, 50, 540, 960}},  // on the display: kept
      {900, 40, {900, 40, 540, 960}},  // 380 of 540 columns on it: kept
      {1100, 40, centred},             // 180 of 540 columns: mostly off
      {-400, 40, centred},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    engine::WindowDef def;
    def.x = c.x;
    def.y = c.y;
    engine::LogCapture log;
    ASSERT_TRUE(Open(display, def)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_TRUE(PumpUntil([&] { return Real() == c.opens; })) << "the window is at " << Text(Real());
    EXPECT_EQ(log.AnyLineHas("is not mostly on any display"), c.opens == centred && c.x != centred.x);
    platform_.reset();
  }
}

TEST_F(DesktopWindow, ReopeningUnderAWindowManagerKeepsThePlace) {
  const XDisplay& display = StartDisplay(XDisplay::Kind::OwnWithWindowManager);
  ASSERT_TRUE(display.error().empty()) << display.error();
  if (display.name().empty()) GTEST_SKIP() << "no virtual X display with a window manager (Xvfb, openbox)";
  engine::WindowPlace place{100, 100, 540, 800, false};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    engine::WindowDef def;
    def.x = place.x;
    def.y = place.y;
    def.width = place.width;
    def.height = place.height;
    ASSERT_TRUE(Open(display, def));
    // Until the manager has framed the window (its title bar has a height) and it has settled.
    int top = 0;
    EXPECT_TRUE(PumpUntil(
        [&] { return SDL_GetWindowBordersSize(Window(), &top, nullptr, nullptr, nullptr) == 0 && top > 0; }));
    Pump(std::chrono::milliseconds(300));
    const engine::WindowPlace kept = platform_->Place();
    // Each run used to open a title bar lower than the last (the window's own corner was kept
    // where the manager places the frame's).
    EXPECT_EQ(kept.x, 100);
    EXPECT_EQ(kept.y, 100);
    EXPECT_EQ(kept.width, 540);
    EXPECT_EQ(kept.height, 800);
    if (run == 0) {
      // The manager does full screen itself.
      PressF11();
      EXPECT_TRUE(PumpUntil([&] { return Real() == kWholeDisplay; })) << "the window is at " << Text(Real());
      PressF11();
      EXPECT_TRUE(PumpUntil([&] { return !platform_->FullScreen() && Real() && Real()->width == 540; }));
      Pump(std::chrono::milliseconds(300));
      EXPECT_EQ(platform_->Place().y, 100);
    }
    place = platform_->Place();
    platform_.reset();
  }
}

}  // namespace
