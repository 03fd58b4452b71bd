// A played level recorded as a replay and played back ends in exactly the same
// state, frame for frame: a bug report can be a replay file.

#include "app/game_driver.h"
#include "app/replay.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/identity_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/rect_transform.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "level/seed.h"
#include "publisher/services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr int64_t kClockStart = 1760000000;
constexpr int32_t kSeed = 4242;

// Everything a run ends with that a difference anywhere would change.
struct Outcome {
  uint64_t frames = 0;
  std::string scene, stars;
  int coins = 0, lastUnlocked = 0;
  float timer = 0;
  bool operator==(const Outcome&) const = default;
};

// One run of the game from its first scene, either played (recording) or replayed.
class GameRun {
 public:
  GameRun()
      : clock_(engine_, kClockStart),
        scopedClock_(clock_),
        audio_(engine_, true, [this](std::string_view n) { return resources_.sounds().Get(n); }),
        pointer_(engine_),
        services_(engine_, engine::DefaultConfig()) {
    pointer_.touchMode = true;
    engine::Random::InitState(kSeed);
    saved::Set(saved::UnderAge, 1);
    RegisterGameContent(engine_);
    engine_.LoadSceneNow(kIdentitySceneName);
  }

  // Plays as a person would: taps Play, then presses Space whenever a seed worth
  // eating is under the beak, until the level has ended.
  void Play(int maxFrames) {
    bool pressedPlay = false;
    for (int i = 0; i < maxFrames; ++i) {
      engine_.input().QueueKeyUp(engine::Key::Space);
      Gameplay* g = Gameplay::Instance();
      engine::GameObject* play = engine_.FindByPath("Canvas/StartScreen/Play", false);
      if (!pressedPlay && play && engine_.time() > 6) {
        const engine::Vector2 at = play->GetComponent<engine::ui::RectTransform>()->screenRect().center();
        engine_.input().QueuePointerDown(at);
        engine_.Step();
        engine_.input().QueuePointerUp(at);
        pressedPlay = true;
      } else if (g && g->GetCurrentLevel() && !g->IsPaused()) {
        Seed* seed = SeedUnderBeak(*g->GetCurrentLevel());
        if (seed && (seed->seedType != Seed::SeedType::Bad || seed->seedState == Seed::SeedState::Worm)) {
          engine_.input().QueueKeyDown(engine::Key::Space);
        }
      } else if (g && i % 60 == 0) {
        engine_.input().QueueKeyDown(engine::Key::Space);  // moves an opening lesson on
      }
      engine_.Step();
    }
  }

  void Replay(ReplayPlayer& player) {
    player.Attach(engine_);
    while (engine_.frameCount() < player.endFrame()) engine_.Step();
    player.Detach();
  }

  Outcome Result() {
    Outcome o;
    o.frames = engine_.frameCount();
    o.scene = engine_.activeSceneName();
    o.stars = saved::Get(saved::stars);
    o.lastUnlocked = saved::Get(saved::lastLevelUnlocked);
    if (MainManager* m = MainManager::GetInstance()) o.coins = m->GetCoins();
    if (Gameplay* g = Gameplay::Instance()) o.timer = g->GetTimer();
    return o;
  }

  engine::Engine& engine() { return engine_; }

 private:
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 1.0 / 60;
    return o;
  }
  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_{Options()};
  FrameClock clock_;
  engine::ScopedClock scopedClock_;
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
  Services services_;
};

TEST(ReplayGame, AReplayedLevelEndsInTheSameStateFrameForFrame) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("cooravel-level-" + std::to_string(::getpid()) + ".replay"))
          .string();
  Outcome recorded;
  {
    GameRun run;
    ReplayRecorder recorder(run.engine(), path, {kSeed, kClockStart, 1.0 / 60, 1080, 1920});
    run.Play(2400);
    recorded = run.Result();
  }
  ASSERT_EQ(recorded.scene, "Scene1");
  ASSERT_EQ(recorded.lastUnlocked, 1) << "the recorded run did not win level 0";

  std::string error;
  auto player = ReplayPlayer::Load(path, error);
  ASSERT_TRUE(player) << error;
  GameRun again;
  again.Replay(*player);
  const Outcome replayed = again.Result();
  EXPECT_EQ(replayed.frames, recorded.frames);
  EXPECT_EQ(replayed.stars, recorded.stars);
  EXPECT_EQ(replayed.coins, recorded.coins);
  EXPECT_EQ(replayed.timer, recorded.timer);
  EXPECT_TRUE(replayed == recorded);
  std::filesystem::remove(path);
}

}  // namespace
