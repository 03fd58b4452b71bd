#include "app/replay.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A toy that turns taps, keys and the shared random generator into state, so
// that any difference between two runs shows.
class Toy : public engine::Component {
 public:
  double score = 0;
  int keys = 0;

 protected:
  void Update() override {
    if (engine::Input::GetMouseButtonDown(0))
      score += engine::Input::mousePosition().x * engine::Random::value();
    if (engine::Input::GetKeyDown(engine::Key::Space)) ++keys;
    score += engine::Random::Range(0, 3) * engine::Time::deltaTime();
  }
};

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))).string();
}

struct RunResult {
  double score;
  int keys;
  uint64_t frames;
};

RunResult Record(const std::string& path) {
  engine::EngineOptions o;
  o.fixedDeltaTime = 1.0 / 60;
  engine::Engine engine(o);
  engine::Random::InitState(99);
  ReplayRecorder recorder(engine, path, {99, 1700000000, 1.0 / 60, 1080, 1920});
  auto* toy = engine::GameObject::Create("toy")->AddComponent<Toy>();
  for (int i = 0; i < 120; ++i) {
    if (i % 17 == 3) engine.input().QueuePointerDown({static_cast<float>(i * 7), 100});
    if (i % 17 == 4) engine.input().QueuePointerUp({static_cast<float>(i * 7), 100});
    if (i == 50) engine.input().QueueKeyDown(engine::Key::Space);
    engine.Step();
  }
  return {toy->score, toy->keys, engine.frameCount()};
}

TEST(Replay, PlaybackReproducesTheRecordedRunExactly) {
  const std::string path = TempPath("cooravel-replay");
  const RunResult recorded = Record(path);
  std::string error;
  auto player = ReplayPlayer::Load(path, error);
  ASSERT_TRUE(player) << error;
  EXPECT_EQ(player->endFrame(), recorded.frames);

  engine::EngineOptions o;
  o.fixedDeltaTime = player->header().fixedDt;
  engine::Engine engine(o);
  engine::Random::InitState(player->header().seed);
  player->Attach(engine);
  auto* toy = engine::GameObject::Create("toy")->AddComponent<Toy>();
  while (engine.frameCount() < player->endFrame()) engine.Step();
  EXPECT_EQ(toy->score, recorded.score);
  EXPECT_EQ(toy->keys, recorded.keys);
  EXPECT_GT(recorded.score, 0);
  std::filesystem::remove(path);
}

TEST(Replay, DamagedFilesAreRefusedWithTheLine) {
  const std::string path = TempPath("cooravel-bad-replay");
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "empty replay"},
      {"{\"seed\":1}\n", ":1: not a replay header"},
      {"{\"cooravel_replay\":1,\"seed\":1,\"fixed_dt\":0.016}\n{\"f\":5,\"e\":[[\"down\",1]]}\n",
       ":2: unreadable input event [\"down\",1]"},
      {"{\"cooravel_replay\":1,\"seed\":1,\"fixed_dt\":0.016}\n{\"f\":5,\"e\":[]}\n{\"f\":5,\"e\":[]}\n",
       ":3: frames must increase"},
      {"{\"cooravel_replay\":1,\"seed\":1,\"fixed_dt\":0.016}\n{\"f\":1,\"e\":[[\"key_down\",\"Q\"]]}\n",
       ":2: unreadable input event"},
  };
  for (const auto& c : cases) {
    std::ofstream(path) << c.text;
    std::string error;
    EXPECT_FALSE(ReplayPlayer::Load(path, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::filesystem::remove(path);
}

TEST(Replay, FrameClockMovesWithTheFrames) {
  engine::EngineOptions o;
  o.fixedDeltaTime = 0.5;
  engine::Engine engine(o);
  FrameClock clock(engine, 1700000000);
  engine.RunFrames(5);
  EXPECT_EQ(clock.UnixSeconds(), 1700000002);
  EXPECT_EQ(clock.Now().millisecond, 500);
}

}  // namespace
