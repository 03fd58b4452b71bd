#pragma once
// The level scene with the real level records, entered from the start screen with a given
// stored progress, and the level list opened and pressed as the player would.

#include "tests/level/level_run_fixture.h"

#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "frame/main_manager.h"
#include "menus/level_icon.h"
#include "menus/level_screen.h"

#include <gtest/gtest.h>

#include <string>

class LevelScreenTest : public LevelRunTest {
 public:
  template <class T>
  static bool Shown(const engine::Ref<T>& c) {
    return c && c->gameObject()->activeInHierarchy();
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

 protected:
  static constexpr const char* kPanel = "Canvas/Levels";

  // Stores the progress, loads the level scene (start screen showing) and runs its first frame.
  Gameplay& Enter(int lastUnlocked, const std::string& stars = "") {
    engine::Prefs::SetInt("lastLevelUnlocked", lastUnlocked);
    if (!stars.empty()) engine::Prefs::SetString("stars", stars);
    engine::Prefs::SetInt("update04Shown", 1);  // no update notice in the way
    engine_.LoadSceneNow("Scene1");
    engine_.Step();
    Gameplay* g = Gameplay::Instance();
    EXPECT_NE(g, nullptr);
    return *g;
  }

  // Opens the list through the start screen's button and waits out the fade.
  LevelScreen& OpenList() {
    EXPECT_TRUE(Press("Canvas/StartScreen/Levels"));
    Settle();
    LevelScreen* screen = Screen();
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(screen && screen->gameObject()->activeInHierarchy());
    return *screen;
  }

  LevelScreen* Screen() {
    engine::GameObject* panel = engine_.FindByPath(kPanel);
    return panel ? panel->GetComponent<LevelScreen>() : nullptr;
  }
  LevelIcon& Icon(int i) { return *Screen()->icons().at(static_cast<size_t>(i)); }
  static std::string IconPath(int i) {
    return std::string(kPanel) + "/LevelHolder/Icon" + std::to_string(i) + "/LevelIcon";
  }

  // Presses and releases on the object at `path` as a finger would.
  bool Press(const std::string& path) {
    return engine::ui::PointerDispatcher::Click(engine_.FindByPath(path));
  }

  // Long enough for a fade out and in, and the first frames after.
  void Settle() { Frames(8); }

  bool Shown(const std::string& path) {
    engine::GameObject* o = engine_.FindByPath(path);
    return o && o->activeInHierarchy();
  }

  engine::ui::PointerDispatcher dispatcher_{engine_};  // queued pointer input reaches the interface
};
