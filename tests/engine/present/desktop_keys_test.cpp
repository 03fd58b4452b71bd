// The keys any desktop window answers, pressed in a window on SDL's dummy video
// driver: Ctrl+V pastes the clipboard as typed text, F11 and Alt+Return switch full
// screen, and none of them reach the game as keys.

#include "engine/core/engine.h"
#include "engine/present/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

class DesktopKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowDef def;
    def.width = 320;
    def.height = 240;
    def.vsync = false;
    platform_ = SdlPlatform::Create(engine_, def, CanvasDef());
    if (!platform_) GTEST_SKIP() << "no dummy window";
  }

  // One key event as SDL would send it, pumped into the next frame's input.
  void Key(SDL_Keycode sym, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
    ASSERT_TRUE(platform_->PumpEvents(engine_));
    engine_.input().BeginFrame();
  }

  Engine engine_{[] {
    EngineOptions o;
    o.fixedDeltaTime = 1.0 / 60;
    return o;
  }()};
  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(DesktopKeys, CtrlVPastesTheClipboardAsText) {
  ASSERT_EQ(SDL_SetClipboardText("张三 110105199003071239"), 0) << SDL_GetError();
  Key(SDLK_v, KMOD_LCTRL);
  EXPECT_EQ(engine_.input().textThisFrame(), "张三 110105199003071239");
  Key(SDLK_v, KMOD_NONE);  // a plain v is the game's (as text, which SDL sends apart)
  EXPECT_EQ(engine_.input().textThisFrame(), "");
}

TEST_F(DesktopKeys, F11AndAltReturnSwitchFullScreenAndAreNotTheGamesKeys) {
  EXPECT_FALSE(platform_->Place().fullScreen);
  Key(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(platform_->Place().fullScreen);
  EXPECT_EQ(platform_->Place().width, 320);  // the size to come back to, not the screen's
  EXPECT_EQ(platform_->Place().height, 240);
  Key(SDLK_F11, KMOD_NONE, /*repeat=*/true);  // held down: still one switch
  EXPECT_TRUE(platform_->Place().fullScreen);
  Key(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(platform_->Place().fullScreen);
  EXPECT_FALSE(engine_.input().keyDown(engine::Key::Return));
  Key(SDLK_RETURN, KMOD_NONE);  // without Alt it is the game's Return
  EXPECT_TRUE(engine_.input().keyDown(engine::Key::Return));
  EXPECT_FALSE(platform_->Place().fullScreen);
}

}  // namespace
}  // namespace engine
