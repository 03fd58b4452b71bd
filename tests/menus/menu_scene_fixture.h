#pragma once
// The level scene entered on its start screen from a given store, pressed as a player
// would (buttons by path, keys, pointer strokes on screen), with rewarded videos that the
// test answers when it chooses.

#include "tests/level/level_run_fixture.h"

#include "engine/core/input.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/rect_transform.h"
#include "frame/main_manager.h"
#include "menus/skins.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class MenuSceneTest : public LevelRunTest {
 protected:
  MenuSceneTest() {
    Skins::videos.ready = [this] { return videoReady_; };
    Skins::videos.show = [this](std::function<void(bool)> done) {
      pendingVideos_.push_back(std::move(done));
    };
  }
  ~MenuSceneTest() override { Skins::videos = {}; }

  // A store with the update notice already seen; `setup` may add to it before the scene loads.
  Gameplay& Enter(const std::function<void()>& setup = {}) {
    engine::Prefs::SetInt("update04Shown", 1);
    if (setup) setup();
    return EnterScene();
  }

  bool Press(const std::string& path) {
    return engine::ui::PointerDispatcher::Click(engine_.FindByPath(path));
  }
  void Key(engine::Key key) {
    engine_.input().QueueKeyDown(key);
    engine_.Step();
    engine_.input().QueueKeyUp(key);
  }
  // Long enough for a fade out and in.
  void Settle() { Frames(6); }
  bool Shown(const std::string& path) {
    engine::GameObject* o = engine_.FindByPath(path);
    return o && o->activeInHierarchy();
  }

  // ---- the skins list
  Skins& OpenSkins() {
    EXPECT_TRUE(Press("Canvas/StartScreen/Skins"));
    Settle();
    Skins* skins = engine_.FindByPath("Canvas/Skins")->GetComponent<Skins>();
    EXPECT_TRUE(Shown("Canvas/Skins"));
    return *skins;
  }
  static std::string Card(int i) { return "Canvas/Skins/SkinHolder/Card" + std::to_string(i); }
  engine::Vector2 CardOnScreen(int i) {
    return engine_.FindByPath(Card(i))->GetComponent<engine::ui::RectTransform>()->screenRect().center();
  }
  std::string Badge(int i) {
    engine::GameObject* o = engine_.FindByPath(Card(i) + "/Bird/Price/Text");
    auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return text && o->activeInHierarchy() ? text->text : "(hidden)";
  }
  std::string_view CardAnimation(int i) {
    auto* bird = engine_.FindByPath(Card(i) + "/Bird")->GetComponent<engine::SkeletonAnimation>();
    return bird->CurrentAnimation(0);
  }
  void SetCoins(int32_t coins) {
    MainManager& main = *MainManager::GetInstance();
    InFrame([&] {
      main.CoinsSpent(main.GetCoins());
      main.CoinsEarned(coins);
    });
  }
  // Answers the oldest video asked for.
  void AnswerVideo(bool watched) {
    ASSERT_FALSE(pendingVideos_.empty()) << "no video was asked for";
    auto done = std::move(pendingVideos_.front());
    pendingVideos_.erase(pendingVideos_.begin());
    InFrame([&] { done(watched); });
  }

  engine::ui::PointerDispatcher dispatcher_{engine_};
  bool videoReady_ = true;
  std::vector<std::function<void(bool)>> pendingVideos_;
};
