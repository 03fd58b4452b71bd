// The bot's hand: how soon a player taps a seed that comes under the beak, how often it can tap,
// and how its hesitations repeat with the run's seed.

#include "app/player_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

// The frames (from 0) on which the player taps while `targetAt(frame)` is under the beak.
template <class TargetAt>
std::vector<int> TapFrames(PlayerModel& player, int frames, TargetAt targetAt) {
  std::vector<int> taps;
  for (int f = 0; f < frames; ++f) {
    if (player.WantsTap(targetAt(f), f * kFrame)) taps.push_back(f);
  }
  return taps;
}

PlayerModel Player(const char* name) {
  PlayerModel player(*FindPlayerSkill(name));
  player.StartTry(1, 0, 1);
  return player;
}

TEST(PlayerModel, ThePerfectPlayerTapsEveryFrameATargetIsThere) {
  PlayerModel perfect = Player("perfect");
  int a = 0;
  const std::vector<int> taps = TapFrames(perfect, 6, [&](int f) { return f == 2 ? nullptr : &a; });
  EXPECT_EQ(taps, (std::vector<int>{0, 1, 3, 4, 5}));
}

// A target must stay under the beak for the aim window (0.05 s: three frames for the good
// player, 0.065 s: four for the casual one) before the first tap; then taps come no faster than
// the tap interval (0.15 s: nine frames; 0.3 s: eighteen). A new target starts its window again,
// and nothing under the beak is never tapped.
TEST(PlayerModel, WaitsTheAimWindowAndTheTapInterval) {
  int a = 0, b = 0;
  struct Case {
    const char* player;
    int frames;
    std::function<const void*(int)> target;
    std::vector<int> taps;
  };
  const Case cases[] = {
      {"good", 30, [&](int) { return &a; }, {3, 12, 21}},
      {"good", 10, [&](int f) { return f < 2 ? &a : nullptr; }, {}},  // gone before it was aimed at
      {"good", 20, [&](int f) { return f < 3 ? &a : &b; }, {6, 15}},  // a left before it was aimed at
      {"good", 13, [&](int f) { return f < 4 ? &a : &b; }, {3, 12}},  // b ready at 7, the hand at 12
      {"good", 20, [&](int f) { return f % 2 ? &a : &b; }, {}},       // no seed stays long enough
      {"good", 10, [](int) { return nullptr; }, {}},
  };
  for (const Case& c : cases) {
    PlayerModel player = Player(c.player);
    EXPECT_EQ(TapFrames(player, c.frames, c.target), c.taps) << c.player;
  }
  // The casual player's first target may be hesitated over; without a hesitation it taps at 4, 22.
  bool plain = false;
  for (int seed = 1; seed < 40 && !plain; ++seed) {
    PlayerModel casual(*FindPlayerSkill("casual"));
    casual.StartTry(seed, 0, 1);
    const std::vector<int> taps = TapFrames(casual, 40, [&](int) { return &a; });
    ASSERT_FALSE(taps.empty());
    plain = taps == std::vector<int>{4, 22};
    if (!plain) {
      EXPECT_EQ(taps.front(), 28) << "a hesitation adds 0.4 s (24 frames) to the window";
    }
  }
  EXPECT_TRUE(plain);
}

// One target in four keeps the casual player waiting; which ones follows from the run's seed,
// the level and the try, and nothing else, so a run repeats.
TEST(PlayerModel, CasualHesitationsRepeatWithTheSeedLevelAndTry) {
  auto hesitations = [](int32_t seed, int level, int tryNumber) {
    PlayerModel casual(*FindPlayerSkill("casual"));
    casual.StartTry(seed, level, tryNumber);
    std::string pattern;
    std::vector<int> targets(400);
    double now = 0;
    for (int& t : targets) {
      // Each target stays under the beak until the player taps it.
      int frames = 0;
      while (!casual.WantsTap(&t, now)) {
        now += kFrame;
        ++frames;
      }
      pattern += frames > 20 ? 'h' : '.';
      now += 1;  // the hand is free again before the next target
      casual.WantsTap(nullptr, now);
    }
    return pattern;
  };
  const std::string first = hesitations(1, 120, 1);
  EXPECT_EQ(hesitations(1, 120, 1), first);
  EXPECT_NE(hesitations(2, 120, 1), first);
  EXPECT_NE(hesitations(1, 121, 1), first);
  EXPECT_NE(hesitations(1, 120, 2), first);
  const auto hesitated = std::count(first.begin(), first.end(), 'h');
  EXPECT_GT(hesitated, 70);
  EXPECT_LT(hesitated, 130);
  // The good player never hesitates.
  PlayerModel good = Player("good");
  int a = 0;
  EXPECT_EQ(TapFrames(good, 4, [&](int) { return &a; }), std::vector<int>{3});
}

TEST(PlayerModel, SkillsAreFoundByNameAndDescribeTheirFigures) {
  EXPECT_FALSE(FindPlayerSkill("expert"));
  const std::vector<PlayerSkill> skills = PlayerSkills();
  ASSERT_EQ(skills.size(), 3u);
  EXPECT_EQ(DescribePlayerSkill(*FindPlayerSkill("good")),
            "good: a tap every 0.15 s at most, a seed hit once 0.050 s under the beak");
  EXPECT_EQ(DescribePlayerSkill(*FindPlayerSkill("casual")),
            "casual: a tap every 0.30 s at most, a seed hit once 0.065 s under the beak, 0.40 s more for 25 "
            "% of seeds");
}

}  // namespace
