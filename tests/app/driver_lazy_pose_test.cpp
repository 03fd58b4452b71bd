// Rigs are posed when someone looks, not in every frame: a driven game reads the same states,
// frame for frame, as one that poses every rig in its frame (levels whose rigs the game reads:
// the pea's curves, the shells' rigs, the hazelnut's 105 shells; the feeding chicks reach with
// a bone).

#include "driver_game_rig.h"
#include "tests/support/data_folder.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "frame/saved_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// One game from the start screen, its every state answer kept.
class DrivenGame : public DriverGameRig {
 public:
  DrivenGame() {
    engine::Random::InitState(11);
    saved::Set(saved::UnderAge, 1);
  }
  void TestBody() override {}

 private:
  // What the screen shows now, drawn small: the rigs as posed when drawn.
  std::string Picture() {
    const std::string path = (folder_.data_ / "frame.png").string();
    Send({{"op", "screenshot"}, {"path", path}, {"width", 108}, {"height", 192}});
    std::ifstream in(path, std::ios::binary);
    return "picture " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  test_support::DataFolder folder_;
  // Layouts are seeded from the clock: both games read the same time.
  engine::FixedClock clock_{1700000000, 250};
  engine::ScopedClock useClock_{clock_};

 public:
  std::vector<std::string> PlayLevel(int level) {
    saved::Set(saved::currentLevelNumber, level);
    saved::Set(saved::lastLevelUnlocked, level);
    LoadStartScreen();
    Send({{"op", "step"}, {"seconds", 0.5}});
    Send({{"op", "click"}, {"path", "Canvas/StartScreen/Play"}});
    std::vector<std::string> states;
    PlayToTheEnd([&](const json& state) {
      states.push_back(state.dump());
      if (states.size() % 150 == 0) states.push_back(Picture());
    });
    return states;
  }

  std::vector<std::string> FeedFor(int frames) {
    LoadStartScreen();
    StartMode("Feeding");
    std::vector<std::string> states;
    for (int i = 0; i < frames; ++i) {
      const json state = Send({{"op", "state"}});
      states.push_back(state.dump());
      if (i % 150 == 0) states.push_back(Picture());
      if (i % 20 == 0) {
        Send({{"op", "key"}, {"key", "Space"}, {"action", "press"}});
      } else {
        Send({{"op", "step"}, {"frames", 1}});
      }
    }
    return states;
  }
};

// Sets the switch for one game and puts it back.
class PosingEveryFrame {
 public:
  PosingEveryFrame() { engine::SkeletonAnimation::PoseEveryFrame(true); }
  ~PosingEveryFrame() { engine::SkeletonAnimation::PoseEveryFrame(false); }
};

void ExpectSameStates(const std::vector<std::string>& lazy, const std::vector<std::string>& eager) {
  ASSERT_GT(lazy.size(), 100u) << "the game hardly ran";
  for (size_t i = 0; i < std::min(lazy.size(), eager.size()); ++i)
    ASSERT_EQ(lazy[i], eager[i]) << "frame " << i;
  ASSERT_EQ(lazy.size(), eager.size());
}

TEST(LazyPosing, ADrivenLevelReadsTheSameStatesAsOnePosedEveryFrame) {
  for (const int level : {99, 139, 219}) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    std::vector<std::string> lazy, eager;
    {
      DrivenGame game;
      lazy = game.PlayLevel(level);
    }
    {
      PosingEveryFrame every;
      DrivenGame game;
      eager = game.PlayLevel(level);
    }
    ExpectSameStates(lazy, eager);
  }
}

TEST(LazyPosing, ADrivenFeedingGameReadsTheSameStatesAsOnePosedEveryFrame) {
  std::vector<std::string> lazy, eager;
  {
    DrivenGame game;
    lazy = game.FeedFor(1200);
  }
  {
    PosingEveryFrame every;
    DrivenGame game;
    eager = game.FeedFor(1200);
  }
  ExpectSameStates(lazy, eager);
}

}  // namespace
