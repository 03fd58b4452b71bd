// A played level recorded as a replay and played back ends in exactly the same
// state, frame for frame: a bug report can be a replay file.

#include "service_process.h"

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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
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
  // A known adult skips the identity form; a new player meets it, checked by the given services.
  explicit GameRun(bool knownAdult = true, engine::Config config = engine::DefaultConfig())
      : clock_(engine_, kClockStart),
        scopedClock_(clock_),
        audio_(engine_, true, [this](std::string_view n) { return resources_.sounds().Get(n); }),
        pointer_(engine_),
        services_(engine_, std::move(config)) {
    pointer_.touchMode = true;
    engine::Random::InitState(kSeed);
    if (knownAdult) saved::Set(saved::UnderAge, 1);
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

  // Types into a field as a keyboard would: a click on it, then text events.
  void TypeInto(const char* path, const std::string& text) {
    Click(path);
    engine_.input().QueueText(text);
    engine_.Step();
  }

  void Click(const char* path) {
    engine::GameObject* o = engine_.FindByPath(path, false);
    ASSERT_NE(o, nullptr) << path;
    const engine::Vector2 at = o->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    engine_.input().QueuePointerDown(at);
    engine_.Step();
    engine_.input().QueuePointerUp(at);
    engine_.Step();
  }

  // Steps until the predicate holds, at most maxFrames frames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      engine_.Step();
      if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // lets a reply arrive
    }
    return done();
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

TEST(ReplayGame, AnIdentityTypedIntoTheFormIsNeverWrittenAndItsVerdictReplays) {
  nettest::ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  engine::Config config = engine::DefaultConfig();
  config.identityServer = service.BaseUrl();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("cooravel-form-" + std::to_string(::getpid()) + ".replay"))
          .string();
  const std::string number = "110105199003071239", name = "测试";
  uint64_t recordedFrames = 0;
  {
    GameRun run(/*knownAdult=*/false, config);
    ReplayRecorder recorder(run.engine(), path, {kSeed, kClockStart, 1.0 / 60, 1080, 1920});
    run.engine().RunFrames(200);  // past the health notice
    // A slip mended in a page's text box arrives as an erasure: as private as the typing.
    run.TypeInto("IDVerificantion/Screen/Form/NameInput", name + "错");
    run.engine().input().QueueErase(1);
    run.engine().Step();
    run.TypeInto("IDVerificantion/Screen/Form/IdInput", number);
    run.Click("IDVerificantion/Screen/Form/Confirm");
    ASSERT_TRUE(run.StepUntil([] { return saved::Get(saved::UnderAge) == 1; }, 3000)) << "not verified";
    run.engine().RunFrames(30);
    recordedFrames = run.engine().frameCount();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(number), std::string::npos);
  EXPECT_EQ(text.find(name), std::string::npos);
  EXPECT_EQ(text.find("\"text\""), std::string::npos);
  EXPECT_EQ(text.find("\"erase\""), std::string::npos);
  EXPECT_NE(text.find("\"typed\""), std::string::npos) << "the typing itself is kept";

  // No services now: the verdict comes from the replay, and the new player is let in the same way.
  service.Stop();
  std::string error;
  auto player = ReplayPlayer::Load(path, error);
  ASSERT_TRUE(player) << error;
  GameRun again(/*knownAdult=*/false, config);
  again.Replay(*player);
  EXPECT_EQ(again.engine().frameCount(), recordedFrames);
  EXPECT_EQ(saved::Get(saved::UnderAge), 1);
  EXPECT_EQ(saved::Get(saved::PlayerIdCard), "") << "a replay never learns the number";
  std::filesystem::remove(path);
}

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
