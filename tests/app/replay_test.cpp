/*
 * Checks that a recorded run can be written to a file, loaded and played back with the same
 * result, that malformed files are refused, and that the frame clock follows the engine. A small
 * component stands in for the game: it folds input, random draws and frame time into a score.
 * Recording and playback each build their own engine, and the replay file carries the input, seed
 * and frame time between them.
 */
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
    // A click takes an extra draw from the generator before the draw below. A click lost or moved
    // to another frame therefore shifts the later draws as well, and the score drifts apart.
    if (engine::Input::GetMouseButtonDown(0))
      score += engine::Input::mousePosition().x * engine::Random::value();
    if (engine::Input::GetKeyDown(engine::Key::Space)) ++keys;
    score += engine::Random::Range(0, 3) * engine::Time::deltaTime();
  }
};

// The process id in the name keeps test processes running at the same time off each other's files.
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
  // The header's seed and frame time repeat what the engine was just set up with. If they
  // disagreed, playback would start from another state.
  ReplayRecorder recorder(engine, path, {99, 1700000000, 1.0 / 60, 1080, 1920});
  auto* toy = engine::GameObject::Create("toy")->AddComponent<Toy>();
  for (int i = 0; i < 120; ++i) {
    // Presses fall on steps 3, 20, 37 and so on to 105, each released one step later. The first is
    // at x = 3 * 7 = 21.
    if (i % 17 == 3) engine.input().QueuePointerDown({static_cast<float>(i * 7), 100});
    if (i % 17 == 4) engine.input().QueuePointerUp({static_cast<float>(i * 7), 100});
    if (i == 50) engine.input().QueueKeyDown(engine::Key::Space);
    engine.Step();
  }
  // The values are copied out here because the engine and the recorder both end with this
  // function; callers load the file only afterwards.
  return {toy->score, toy->keys, engine.frameCount()};
}

TEST(Replay, PlaybackReproducesTheRecordedRunExactly) {
  const std::string path = TempPath("cooravel-replay");
  const RunResult recorded = Record(path);
  // Replays may hold what a player typed: only the owner reads them.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::string error;
  auto player = ReplayPlayer::Load(path, error);
  ASSERT_TRUE(player) << error;
  EXPECT_EQ(player->endFrame(), recorded.frames);

  engine::EngineOptions o;
  // Frame time and seed come from the loaded header, not from constants, so this also proves the
  // header survives the file.
  o.fixedDeltaTime = player->header().fixedDt;
  engine::Engine engine(o);
  engine::Random::InitState(player->header().seed);
  player->Attach(engine);
  auto* toy = engine::GameObject::Create("toy")->AddComponent<Toy>();
  while (engine.frameCount() < player->endFrame()) engine.Step();
  // Exact equality is intended: the same operations in the same order give the same double, and a
  // tolerance would hide a small divergence.
  EXPECT_EQ(toy->score, recorded.score);
  EXPECT_EQ(toy->keys, recorded.keys);
  // Guards against two runs that agree only because nothing was scored.
  EXPECT_GT(recorded.score, 0);
  std::filesystem::remove(path);
}

TEST(Replay, DamagedFilesAreRefusedWithTheLine) {
  const std::string path = TempPath("cooravel-bad-replay");
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string header = "{\"cooravel_replay\":1,\"seed\":1,\"fixed_dt\":0.016}\n";
  // The seed 4294967296 is 2^32, one more than 32 bits hold. The NUL row gives the length 15, 14
  // characters and the NUL, because a plain literal would be cut at the NUL.
  const Case cases[] = {
      {"", "empty replay"},
      {"{\"seed\":1}\n", ":1: field \"cooravel_replay\": missing"},
      {"{\"cooravel_replay\":\"1\",\"seed\":1,\"fixed_dt\":0.016}\n",
       ":1: field \"cooravel_replay\": must be"},
      {"{\"cooravel_replay\":1,\"seed\":4294967296,\"fixed_dt\":0.016}\n", ":1: field \"seed\": must be"},
      {"{\"cooravel_replay\":1,\"seed\":1,\"clock\":\"x\",\"fixed_dt\":0.016}\n", ":1: field \"clock\""},
      {"{\"cooravel_replay\":1,\"seed\":1,\"fixed_dt\":0.016,\"height\":-5}\n", ":1: field \"height\""},
      {"{\"cooravel_replay\":1,\"seed\":1,\"fixed_dt\":0}\n", ":1: field \"fixed_dt\""},
      {header + "{\"f\":5,\"e\":[[\"down\",1]]}\n", ":2: field \"e\": event 0 is not a readable input event"},
      {header + "{\"f\":5,\"e\":[[\"down\",1e300,0]]}\n", ":2: field \"e\": event 0"},
      {header + "{\"f\":5,\"e\":[]}\n{\"f\":5,\"e\":[]}\n", ":3: field \"f\": frames must increase"},
      {header + "{\"f\":1,\"e\":[[\"key_down\",\"Q\"]]}\n", ":2: field \"e\": event 0"},
      {header + "{\"f\":1,\"e\":[[\"erase\",-1]]}\n", ":2: field \"e\": event 0"},
      {header + "{\"f\":1,\"e\":[[\"erase\",\"2\"]]}\n", ":2: field \"e\": event 0"},
      {header + "{\"f\":\"1\",\"e\":[]}\n", ":2: field \"f\": must be"},
      // A day of game time at this frame time is 5,400,000 frames.
      {header + "{\"end\":9223372036854775808}\n",
       ":2: field \"end\": must be a whole number from 0 to 5400000"},
      {header + "{\"f\":1,\"e\":" + std::string(50, '[') + "}\n", ":2: nested deeper than 4 levels"},
      {header + std::string("{\"f\":1,\"e\":[]}\0", 15) + "\n", ":2: contains a NUL byte"},
      {header + "{\"end\":3}\n{\"f\":4,\"e\":[]}\n", ":3: a line after the end"},
      {header + "{\"f\":1,\"fact\":[\"identity_verdict\",1]}\n", ":2: field \"fact\""},
  };
  for (const auto& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it; opening it also empties the previous case's file.
    std::ofstream(path) << c.text;
    std::string error;
    EXPECT_FALSE(ReplayPlayer::Load(path, error)) << c.text.substr(0, 200);
    // Searches within the message, so whatever precedes the line number is not checked.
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
  // Five frames of 0.5 s add 2.5 s: two whole seconds here and 500 milliseconds below.
  EXPECT_EQ(clock.UnixSeconds(), 1700000002);
  EXPECT_EQ(clock.Now().millisecond, 500);
}

}  // namespace
