// How the blackberry lays out its ring: kinds, widths, places, what it seeds the layout
// from, its pictures, and the worms that come whatever the lesson.

#include "black_berry_fixture.h"

#include "content/art/sprite_names.h"
#include "engine/core/random.h"
#include "level/level.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

using Kind = Seed::SeedType;

bool Has(const std::vector<int32_t>& list, int32_t k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

struct RingCase {
  const char* name;
  int seeds, bad, bombs, lasers;
  Level::GameplayChangingSeedType changing;
  Kind special;  // the kind the game-changing seed takes
};

const RingCase kRings[] = {
    {"plain", 12, 2, 0, 0, Level::GCST_None, Kind::Respawn},
    {"bomb and laser", 18, 5, 1, 1, Level::GCST_None, Kind::Respawn},
    {"ufo", 15, 3, 1, 1, Level::GCST_UFO, Kind::UFO},
    {"freeze", 18, 5, 2, 1, Level::GCST_Freeze, Kind::Freeze},
    {"fire", 20, 7, 2, 1, Level::GCST_Fire, Kind::Fire},
    {"crowded", 10, 6, 2, 2, Level::GCST_UFO, Kind::UFO},
};

// Every case at three running times: the layout is the corn's placement without colour
// seeds, drawn from the generator seeded by the running time in milliseconds; plain
// drupelets regrow, specials leave no remains, and the kinds follow the first rule that
// matches (bad, bomb, laser, the game-changing seed, else a regrowing drupelet).
TEST_F(BlackBerryTest, InitLaysOutARegrowingRing) {
  for (const RingCase& c : kRings) {
    for (int steps : {0, 3, 21}) {
      SCOPED_TRACE(std::string(c.name) + ", after " + std::to_string(steps) + " frames");
      engine_.RunFrames(steps);
      const double now = engine_.time();
      content::LevelRecord r = Ring(c.seeds);
      r.badSeedsAmount = c.bad;
      r.bombsAmount = c.bombs;
      r.laserSeedsAmount = c.lasers;
      r.colorSeedsAmount = 3;  // not a blackberry field: never read
      r.gameplayChangingSeedType = c.changing;
      r.radius = 1.8f;
      BlackBerry& berry = Build(r, 17 + steps);

      engine::Random::InitState(static_cast<int32_t>(std::llround(now * 1000)));
      const Corn::Layout expected =
          Corn::ChooseLayout({c.seeds, c.bad, c.bombs, c.lasers, 0, c.changing != Level::GCST_None, true});
      const std::vector<float> widths = Corn::ChooseWidths(expected, c.seeds, 0.1f);
      const Corn::Layout& l = berry.layout();
      EXPECT_EQ(l.bad, expected.bad);
      EXPECT_EQ(l.bomb, expected.bomb);
      EXPECT_EQ(l.laser, expected.laser);
      EXPECT_EQ(l.special, expected.special);
      EXPECT_TRUE(l.color.empty());

      ASSERT_EQ(berry.seeds.size(), static_cast<size_t>(c.seeds));
      EXPECT_NEAR(std::accumulate(berry.angleSizes().begin(), berry.angleSizes().end(), 0.0f), 360.0f, 1e-3f);
      int regrowing = 0;
      std::vector<Seed*> bad;
      for (int32_t i = 0; i < c.seeds; ++i) {
        const auto at = static_cast<size_t>(i);
        const Seed& s = *berry.seeds[at];
        const Kind kind = Has(l.bad, i)     ? Kind::Bad
                          : Has(l.bomb, i)  ? Kind::Bomb
                          : Has(l.laser, i) ? Kind::Laser
                          : i == l.special  ? c.special
                                            : Kind::Respawn;
        EXPECT_EQ(s.seedType, kind) << "seed " << i;
        EXPECT_NE(s.seedType, Kind::Good) << "a blackberry has no plain good seed";
        EXPECT_EQ(s.notResp, kind != Kind::Bad && kind != Kind::Respawn) << "seed " << i;
        EXPECT_EQ(s.seedState, Seed::SeedState::Default);
        if (kind == Kind::Respawn) ++regrowing;
        if (kind == Kind::Bad) bad.push_back(berry.seeds[at].get());
        EXPECT_EQ(berry.GetNextComboSeed(berry.seeds[at].get()), nullptr);

        // Place, turn and size from the angles.
        EXPECT_FLOAT_EQ(berry.angleSizes()[at], widths[at]);
        const float theta =
            i == 0 ? berry.angleSizes()[0] / 2
                   : berry.angles()[at - 1] + berry.angleSizes()[at - 1] / 2 + berry.angleSizes()[at] / 2;
        EXPECT_FLOAT_EQ(berry.angles()[at], theta);
        EXPECT_NEAR(s.transform().localPosition().x, 1.8f * std::sin(theta * engine::kDeg2Rad), 1e-4f);
        EXPECT_NEAR(s.transform().localPosition().y, 1.8f * std::cos(theta * engine::kDeg2Rad), 1e-4f);
        EXPECT_FLOAT_EQ(s.transform().localRotation(), -theta);
        const float q = (20.0f / c.seeds) * 1.8f * (berry.angleSizes()[at] / (360.0f / c.seeds));
        EXPECT_NEAR(s.transform().localScale().x, q, 1e-4f);
        EXPECT_FLOAT_EQ(s.transform().localScale().y, s.transform().localScale().x);
      }
      EXPECT_EQ(berry.goodSeedCounter, regrowing);
      EXPECT_EQ(berry.goodSeedsOnStart, regrowing);
      ASSERT_EQ(berry.badSeeds.size(), bad.size());
      for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(berry.badSeeds[i].get(), bad[i]);
      Discard(berry);
    }
  }
}

// The wall clock plays no part: the same running time gives the same berry whatever the
// second of the minute, and another running time gives another berry.
TEST_F(BlackBerryTest, LayoutFollowsTheRunningTimeNotTheClock) {
  content::LevelRecord r = Ring(20);
  r.badSeedsAmount = 6;
  r.bombsAmount = 2;
  r.laserSeedsAmount = 1;
  auto widthsAt = [&](int second) {
    BlackBerry& berry = Build(r, second);
    std::vector<float> w = berry.angleSizes();
    engine::Destroy(berry.gameObject());
    return w;
  };
  const std::vector<float> first = widthsAt(5);
  EXPECT_EQ(widthsAt(44), first);
  engine_.RunFrames(9);
  EXPECT_NE(widthsAt(5), first);
}

// Bombs keep three drupelets apart either way round the ring, also across its first index, so
// no bomb ever stands under another's flank (or the game-changing seed's) and turns bad: every
// bomb and the freeze seed the record asks for is on the berry, whatever the running time.
TEST_F(BlackBerryTest, BombsKeepApartAcrossTheWrap) {
  content::LevelRecord r = Ring(20);
  r.bombsAmount = 3;
  r.gameplayChangingSeedType = Level::GCST_Freeze;
  auto apart = [](int32_t a, int32_t b) { return std::min(std::abs(a - b), 20 - std::abs(a - b)); };
  int atTheEnds = 0;
  for (int k = 0; k < 600; ++k) {
    SCOPED_TRACE("running time " + std::to_string(k));
    BlackBerry& berry = Build(r);
    const Corn::Layout& l = berry.layout();
    std::vector<int32_t> kept = l.bomb;
    kept.push_back(l.special);
    for (size_t i = 0; i < kept.size(); ++i) {
      for (size_t j = 0; j < i; ++j) EXPECT_GE(apart(kept[i], kept[j]), 4) << kept[i] << " and " << kept[j];
      atTheEnds += kept[i] <= 2 || kept[i] >= 17;
    }
    const auto count = [&](Kind kind) {
      return std::count_if(berry.seeds.begin(), berry.seeds.end(),
                           [&](const auto& s) { return s->seedType == kind; });
    };
    EXPECT_EQ(count(Kind::Bomb), static_cast<std::ptrdiff_t>(l.bomb.size()));
    EXPECT_EQ(count(Kind::Freeze), 1);
    Discard(berry);
  }
  EXPECT_GT(atTheEnds, 100) << "the ring's ends were hardly tried";
}

TEST_F(BlackBerryTest, WearsTheBlackberryPictures) {
  content::LevelRecord r = Ring(12);
  r.radius = 1.7f;
  BlackBerry& berry = Build(r);
  constexpr auto kind = static_cast<size_t>(Level::FruitType::Blackberry);
  EXPECT_EQ(berry.GetFruitType(), Level::FruitType::Blackberry);
  ASSERT_TRUE(berry.middle && berry.middleSecond);
  EXPECT_EQ(berry.middle->sprite, art::kFruitBlackberry);
  for (const engine::SpriteRenderer* picture : {berry.middle.get(), berry.middleSecond.get()}) {
    EXPECT_FLOAT_EQ(picture->transform().localScale().x, 3.4f);
    EXPECT_FLOAT_EQ(picture->transform().localScale().y, 3.4f);
  }
  const Seed& s = *berry.seeds[0];
  EXPECT_EQ(s.gameObject()->name(), kBlackBerrySeedTemplate);
  ASSERT_TRUE(s.good && s.bad && s.eatenGood);
  EXPECT_EQ(s.good->sprite, art::kSeedGoodByKind[kind]);
  EXPECT_EQ(s.bad->sprite, art::kSeedBadByKind[kind]);
  EXPECT_NE(s.eatenGood->GetComponent<engine::SkeletonAnimation>(), nullptr) << "the rig that regrows it";
  EXPECT_EQ(berry.GetSeedHolder(), &berry.seedHolder->transform());
}

// Worms come whatever the lesson: two seconds in, then one each five seconds, and the
// schedule ends for good once no closed bad seed is left.
TEST_F(BlackBerryTest, WormsComeOutWhateverTheLesson) {
  content::LevelRecord r = Ring(12);
  r.badSeedsAmount = 3;
  r.tutorialType = TT_Bomb;
  BlackBerry& berry = Build(r);
  EXPECT_EQ(berry.wormCounter, 3);
  ASSERT_TRUE(berry.wormSchedule.IsRunning());
  auto wormsOut = [&] {
    return std::count_if(berry.seeds.begin(), berry.seeds.end(),
                         [](const engine::Ref<Seed>& s) { return s->seedState == Seed::SeedState::Worm; });
  };
  engine_.RunFrames(15);
  EXPECT_EQ(wormsOut(), 0) << "not before two seconds";
  engine_.RunFrames(2);
  EXPECT_EQ(wormsOut(), 1);

  content::LevelRecord none = Ring(12);
  BlackBerry& clean = Build(none);
  engine_.RunFrames(17);
  EXPECT_FALSE(clean.wormSchedule.IsRunning()) << "no bad seed: the schedule ends";
  EXPECT_EQ(clean.wormCounter, 3);
}

}  // namespace
