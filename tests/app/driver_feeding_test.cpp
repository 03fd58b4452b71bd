// A driver script plays a feeding game to its end the way a QA script would: from the start
// screen's modes button into the mode, Space or a tap whenever the cannon points at a hungry chick's perch,
// then, five levels on, a grain fired where no chick stands; the result screen, the stored best
// and the home button.

#include "driver_game_rig.h"

#include "engine/core/random.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

using nlohmann::json;

namespace {

constexpr double kRad2Deg = 57.29577951308232;

// How far (degrees, 0 to 180) the cannon at `cannon` points from a world position.
double Off(double cannon, const json& position) {
  const double at = std::atan2(position[1].get<double>(), position[0].get<double>()) * kRad2Deg;
  return std::abs(std::remainder(at - cannon, 360.0));
}

class DriverFeedingTest : public DriverGameRig {
 protected:
  DriverFeedingTest() {
    engine::Random::InitState(7);
    LoadStartScreen();
  }
  // A finger on the middle of the element at `path`, as a player taps it.
  void TapOn(const std::string& path) {
    const json rect = Node(path)["rect"];
    ASSERT_TRUE(rect.is_object()) << path;
    Send({{"op", "tap"},
          {"x", rect["x"].get<double>() + rect["width"].get<double>() / 2},
          {"y", rect["y"].get<double>() + rect["height"].get<double>() / 2}});
  }
  // Into the mode, and once the chicks stand, one grain fired well clear of them.
  void EnterAndMiss() {
    StartMode("Feeding");
    for (int frame = 0; frame < 60 * 10; ++frame) {
      const json f = Send({{"op", "state"}})["feeding"];
      bool clear = f.is_object() && !f["paused"];
      if (clear)
        for (const json& c : f["chicks"]) clear = clear && Off(f["cannonAngle"], c["position"]) > 40;
      if (clear) {
        Send({{"op", "key"}, {"key", "Space"}});
        return;
      }
      Send({{"op", "step"}, {"frames", 1}});
    }
    FAIL() << "the cannon never pointed clear of the chicks";
  }
};

TEST_F(DriverFeedingTest, TheHomeButtonLeavesAGameWithoutFiring) {
  StartMode("Feeding");
  Send({{"op", "step"}, {"seconds", 1.5}});
  ASSERT_EQ(Send({{"op", "state"}})["scene"], "Feeding");
  ASSERT_FALSE(Send({{"op", "state"}})["feeding"]["paused"]);
  EXPECT_TRUE(Node("Canvas/FeedingHud/Home")["visible"]);
  const int flying = Send({{"op", "state"}})["feeding"]["grainsInFlight"];
  TapOn("Canvas/FeedingHud/Home");
  EXPECT_EQ(Send({{"op", "state"}})["feeding"]["grainsInFlight"], flying) << "the tap fired a grain";
  Send({{"op", "step"}, {"seconds", 0.6}});
  EXPECT_EQ(Send({{"op", "state"}})["scene"], "Scene1");
}

TEST_F(DriverFeedingTest, TheResultScreenTakesNoTapUntilItsButtonsHaveComeUp) {
  EnterAndMiss();
  bool shown = false;
  for (int frame = 0; frame < 60 * 5 && !shown; ++frame) {
    Send({{"op", "step"}, {"frames", 1}});
    shown = Has(Send({{"op", "state"}})["panels"], "FinalScreenInfinite");
  }
  ASSERT_TRUE(shown) << "the grain never reached the border";
  // Taps of a player still firing, for the first half second: the screen stays.
  for (int i = 0; i < 4; ++i) {
    TapOn("Canvas/FinalScreenInfinite/Buttons/Home");
    Send({{"op", "step"}, {"seconds", 0.1}});
  }
  Send({{"op", "step"}, {"seconds", 0.4}});
  json state = Send({{"op", "state"}});
  EXPECT_EQ(state["scene"], "Feeding");
  EXPECT_TRUE(Has(state["panels"], "FinalScreenInfinite"));
  EXPECT_TRUE(Node("Canvas/FinalScreenInfinite/Buttons/Home")["visible"]);
  TapOn("Canvas/FinalScreenInfinite/Buttons/Home");
  Send({{"op", "step"}, {"seconds", 0.6}});
  EXPECT_EQ(Send({{"op", "state"}})["scene"], "Scene1");
}

TEST_F(DriverFeedingTest, PlaysAGameToGameOverAndLeavesByTheHomeButton) {
  StartMode("Feeding");
  Send({{"op", "step"}, {"seconds", 0.4}});  // the fade out; the chicks then take a second to rise
  ASSERT_EQ(Send({{"op", "state"}})["scene"], "Feeding");

  json f = Send({{"op", "state"}})["feeding"];
  ASSERT_TRUE(f.is_object());
  EXPECT_EQ(f["score"], 0);
  EXPECT_EQ(f["level"], 0);
  EXPECT_TRUE(f["paused"]) << "the first chicks are still rising";
  EXPECT_FALSE(f["over"]);

  // Levels fed before the script lets a grain go wide; the first three have one chick each,
  // the next two have two, so a combo is built on the way.
  constexpr int kMissFromLevel = 5;
  std::map<std::pair<int, size_t>, int> claimed;  // (level, chick) -> frame its grain was fired
  int maxCombo = 0, fedSeen = 0;
  int shots[2] = {0, 0};  // grains that left the cannon: by the Space key, by a tap
  bool missed = false;
  for (int frame = 0; frame < 60 * 180; ++frame) {
    f = Send({{"op", "state"}})["feeding"];
    ASSERT_TRUE(f.is_object());
    if (f["over"]) break;
    maxCombo = std::max(maxCombo, f["combo"].get<int>());
    const int level = f["level"];
    const double cannon = f["cannonAngle"];
    const json& chicks = f["chicks"];
    bool fire = false;
    if (!f["paused"] && level >= kMissFromLevel) {
      fire = true;  // well clear of every chick: the grain reaches the border
      for (const json& c : chicks) fire = fire && Off(cannon, c["position"]) > 40;
      missed = missed || fire;
    } else if (!f["paused"]) {
      for (size_t i = 0; i < chicks.size() && !fire; ++i) {
        const json& c = chicks[i];
        if (c["fed"]) {
          ++fedSeen;
          continue;
        }
        const auto key = std::make_pair(level, i);
        if (claimed.contains(key) && frame - claimed[key] < 60) continue;
        const double distance = std::hypot(c["position"][0].get<double>(), c["position"][1].get<double>());
        const double half = std::atan2(c["size"].get<double>() / 2, distance) * kRad2Deg * 0.4;
        if (Off(cannon, c["position"]) <= half) {
          fire = true;
          claimed[key] = frame;
        }
      }
    }
    if (!fire) {
      Send({{"op", "step"}, {"frames", 1}});
      continue;
    }
    // Every other shot is a tap on the field (the fire button), the rest the Space key.
    const bool tap = (shots[0] + shots[1]) % 2 == 1;
    const int flying = f["grainsInFlight"];
    if (tap) {
      Send({{"op", "tap"}, {"x", engine_.screenWidth() / 2}, {"y", engine_.screenHeight() * 3 / 4}});
    } else {
      Send({{"op", "key"}, {"key", "Space"}});
    }
    if (Send({{"op", "state"}})["feeding"]["grainsInFlight"].get<int>() > flying) ++shots[tap ? 1 : 0];
  }
  ASSERT_TRUE(f["over"]) << "the game never ended";
  EXPECT_TRUE(missed) << "the game ended before the script let a grain go wide";
  EXPECT_GT(shots[0], 0) << "Space fires";
  EXPECT_GT(shots[1], 0) << "a tap on the field fires";
  EXPECT_TRUE(f["paused"]);
  EXPECT_GE(f["level"].get<int>(), kMissFromLevel);
  EXPECT_GT(fedSeen, 0);
  EXPECT_GE(maxCombo, 1) << "feeding the chicks as the cannon passes them builds a combo";
  const int score = f["score"];
  EXPECT_GT(score, 0);

  // The cannon stands still after the game; the result screen comes after a second and the fade.
  const double angle = f["cannonAngle"];
  Send({{"op", "step"}, {"seconds", 1.5}});
  const json after = Send({{"op", "state"}});
  EXPECT_DOUBLE_EQ(after["feeding"]["cannonAngle"].get<double>(), angle);
  const json& panels = after["panels"];
  EXPECT_NE(std::find(panels.begin(), panels.end(), "FinalScreenInfinite"), panels.end()) << panels.dump();
  const json& result = after["feeding"]["result"];
  ASSERT_TRUE(result.is_object()) << after["feeding"].dump();
  EXPECT_EQ(result["header"], "NEW RECORD");
  EXPECT_EQ(result["score"], score);
  EXPECT_EQ(result["skins"].size(), after["feeding"]["chicks"].size());
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["feedingScore"]["value"], score);

  Send({{"op", "click"}, {"path", "Canvas/FinalScreenInfinite/Buttons/Home"}});
  Send({{"op", "step"}, {"seconds", 0.6}});
  const json home = Send({{"op", "state"}});
  EXPECT_EQ(home["scene"], "Scene1");
  EXPECT_FALSE(home.contains("feeding"));
}

}  // namespace
