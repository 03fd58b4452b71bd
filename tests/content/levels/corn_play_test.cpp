// Ring levels played through the real level scene and level templates: a player that taps
// only when a seed worth taking lies under the beak wins every level of the corn, drifting,
// peck-driven, reversing, regrowing and shrinking rings, of the garnet's concentric rings and
// of the watermelon's swinging rows, and the laser's win check comes after its second.

#include "tests/content/levels/level_play_fixture.h"

#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/scene1_corn.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "fruits/apple.h"
#include "fruits/black_berry.h"
#include "fruits/corn.h"
#include "fruits/durian.h"
#include "fruits/garnet.h"
#include "fruits/moving_corn.h"
#include "fruits/pistachio.h"
#include "fruits/rotator.h"
#include "fruits/shrink.h"
#include "fruits/watermelon.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

namespace {

class CornPlayTest : public LevelPlayTest {
 protected:
  int CountBeams() const {
    int n = 0;
    for (const auto& o : engine_.objects()) n += !o->isDestroying() && o->name() == kLaserBeamTemplate;
    return n;
  }

  struct LaserAim {
    Seed* laser = nullptr;
    Seed* lastGood = nullptr;  // the one good seed left standing, if any
  };
  // Leaves only the first laser of `seeds` and, when `goodLeft`, their first good seed.
  static LaserAim KeepOnlyTheLaser(std::span<const engine::Ref<Seed>> seeds, bool goodLeft) {
    LaserAim aim;
    for (const engine::Ref<Seed>& s : seeds) {
      if (!aim.laser && s->seedType == Seed::SeedType::Laser) {
        aim.laser = s.get();
      } else if (!aim.lastGood && goodLeft && s->seedType == Seed::SeedType::Good) {
        aim.lastGood = s.get();
      } else if (s->seedState == Seed::SeedState::Default) {
        s->seedState = Seed::SeedState::Eaten;
      }
    }
    return aim;
  }

  // Pecks the laser (one beam when a good seed is left, which it then takes) and checks that
  // the win comes only when the laser's second is over.
  void PeckTheLaserAndAwaitTheWin(Gameplay& g, Level& fruit, const LaserAim& aim) {
    InFrame([&] { g.SeedPecked(aim.laser); });
    EXPECT_EQ(CountBeams(), aim.lastGood ? 1 : 0);
    if (aim.lastGood) {
      aim.lastGood->WasEaten();
      fruit.GoodSeedEaten();
    }
    engine_.RunFrames(7);
    EXPECT_FALSE(g.IsTriumphSecond()) << "won before the laser's second was over";
    engine_.RunFrames(1);
    EXPECT_TRUE(g.IsTriumphSecond());
  }
};

// Each ring kind's block, its first index and the fruit class it must build.
struct RingBlock {
  const char* kind;
  int first;
  std::function<bool(Level*)> isBuilt;
};

template <class T>
bool Is(Level* level) {
  return dynamic_cast<T*>(level) != nullptr;
}

// What is left of a garnet, for a level that was not won.
std::string GarnetState(Level* level) {
  auto* garnet = dynamic_cast<Garnet*>(level);
  if (!garnet) return "";
  std::string out = "; ring " + std::to_string(garnet->currentRow) + ", booked/whole good per ring:";
  for (int32_t i = 0; i < garnet->RingCount(); ++i) {
    int whole = 0;
    for (int32_t x = garnet->RingStart(i); x < garnet->RingEnd(i); ++x) {
      const Seed& s = *garnet->seeds[static_cast<size_t>(x)];
      whole += s.seedType == Seed::SeedType::Good && s.seedState == Seed::SeedState::Default;
    }
    out += " " + std::to_string(garnet->goodSeedsOnRadiuses[static_cast<size_t>(i)]) + "/" +
           std::to_string(whole);
  }
  return out + ", counter " + std::to_string(garnet->SeedsLeft());
}

TEST_F(CornPlayTest, EveryRingLevelIsWonByCarefulTaps) {
  ASSERT_TRUE(resources_.errors().empty()) << resources_.errors().front();
  const RingBlock blocks[] = {
      {"corn", 0, [](Level* l) { return Is<Corn>(l) && l->GetFruitType() == Level::FruitType::Corn; }},
      {"raspberry", 20, Is<MovingCorn>},
      {"rotator", 140, Is<Rotator>},
      {"apple", 180, Is<Apple>},
      {"blackberry", 160, Is<BlackBerry>},
      {"cherry", 60, Is<Shrink>},
      {"garnet", 40, [](Level* l) { return Is<Garnet>(l) && l->GetFruitType() == Level::FruitType::Garnet; }},
      {"durian", 240, Is<Durian>},
      {"watermelon", 100, Is<Watermelon>},
      {"pistachio", 120, Is<Pistachio>},
  };
  for (const RingBlock& block : blocks) {
    for (int index = block.first; index < block.first + 20; ++index) {
      SCOPED_TRACE(std::string(block.kind) + " level " + std::to_string(index));
      Gameplay& g = StartLevel(index);
      Level* level = g.GetCurrentLevel();
      ASSERT_TRUE(block.isBuilt(level));
      EXPECT_EQ(level->seedsAmount, resources_.levels().Find(index)->seedsAmount);
      EXPECT_GT(level->GoodSeedsOnStart(), 0);
      int frames = 0;
      while (g.GetStarsOnLevel(index) == 0 && frames < 4000) {
        if (!g.IsPaused() && !g.IsTriumphSecond() && WorthPecking(g)) {
          Peck();
        } else {
          engine_.Step();
        }
        ++frames;
      }
      EXPECT_GE(g.GetStarsOnLevel(index), 1)
          << "not won after " << frames << " frames" << GarnetState(g.GetCurrentLevel());
      EXPECT_GE(g.GetLastLevelUnlocked(), index + 1);
    }
  }
}

// The ring of a rotator level stands still until the player taps; every tap adds its step.
TEST_F(CornPlayTest, RotatorTurnsFromTheLevelRunsTaps) {
  Gameplay& g = StartLevel(140);
  auto* rotator = dynamic_cast<Rotator*>(g.GetCurrentLevel());
  ASSERT_NE(rotator, nullptr);
  engine::Transform& ring = rotator->seedHolder->transform();
  const float still = ring.localRotation();
  engine_.RunFrames(16);
  EXPECT_FLOAT_EQ(ring.localRotation(), still);
  EXPECT_FLOAT_EQ(rotator->currentRotationSpeed, 0);
  // The first block level's extra speed never decays, so two taps give exactly two steps.
  ASSERT_FALSE(resources_.levels().Find(140)->timeToStop.has_value());
  int taps = 0;
  for (int i = 0; i < 400 && taps < 2; ++i) {
    if (WorthPecking(g)) {
      Peck();
      ++taps;
    } else {
      engine_.Step();
    }
  }
  ASSERT_EQ(taps, 2);
  EXPECT_GT(rotator->rotationSpeedStep, 0);
  EXPECT_FLOAT_EQ(rotator->currentRotationSpeed, 2 * rotator->rotationSpeedStep);
  EXPECT_NE(ring.localRotation(), still);
}

// The level run makes no win check after a laser; the laser makes its own when its second
// is over, whether or not its beams found anything left to take.
TEST_F(CornPlayTest, LaserChecksTheWinAfterItsSecond) {
  for (auto [kind, index] : {std::pair{"corn", 5}, std::pair{"cherry", 66}}) {
    for (bool goodLeft : {true, false}) {
      SCOPED_TRACE(std::string(kind) +
                   (goodLeft ? ": the last good seed eaten during the second" : ": nothing left to aim at"));
      Gameplay& g = StartLevel(index);
      Level* fruit = g.GetCurrentLevel();
      ASSERT_NE(fruit, nullptr);
      const LaserAim aim = KeepOnlyTheLaser(fruit->seeds, goodLeft);
      ASSERT_NE(aim.laser, nullptr);
      fruit->goodSeedCounter = aim.lastGood ? 1 : 0;
      PeckTheLaserAndAwaitTheWin(g, *fruit, aim);
    }
  }
}

}  // namespace

namespace {

// Whole good seeds of a garnet ring, eaten by the level run's own bookkeeping.
void EatRing(Garnet& garnet, int32_t ring) {
  for (int32_t x = garnet.RingStart(ring); x < garnet.RingEnd(ring); ++x) {
    Seed& s = *garnet.seeds[static_cast<size_t>(x)];
    if (s.seedType != Seed::SeedType::Good || s.seedState != Seed::SeedState::Default) continue;
    s.WasEaten();
    garnet.GoodSeedEaten();
  }
}

// On an inner ring everything turns faster by (radius + 1) / (bird's distance + 1), and the
// bird glides in to its new, smaller circle.
TEST_F(CornPlayTest, GarnetSpinsFasterOnInnerRings) {
  Gameplay& g = StartLevel(40);
  auto* garnet = dynamic_cast<Garnet*>(g.GetCurrentLevel());
  ASSERT_NE(garnet, nullptr);
  engine::Transform& ring = garnet->seedHolder->transform();
  engine::Transform& pivot = *garnet->henHolder->transform().parent();
  for (int32_t row : {0, 1}) {
    SCOPED_TRACE("ring " + std::to_string(row));
    if (row > 0) InFrame([&] { EatRing(*garnet, 0); });
    ASSERT_EQ(garnet->currentRow, row);
    engine_.RunFrames(4);  // the bird glides in
    const float rho = garnet->radius - static_cast<float>(row) * 1.1f * garnet->radiusShift;
    const float k = (garnet->radius + 1) / (rho + 1);
    const float ring0 = ring.localRotation(), pivot0 = pivot.localRotation();
    engine_.RunFrames(8);
    EXPECT_NEAR(ring.localRotation() - ring0, garnet->speed * k * 8 * kDt, 1e-2f);
    EXPECT_NEAR(pivot.localRotation() - pivot0, garnet->henSpeed * k * 8 * kDt, 1e-2f);
    const engine::Vector3 bird = Hen::Instance()->transform().position() - garnet->transform().position();
    EXPECT_NEAR(bird.Length(), rho, 1e-3f);
  }
}

// The garnet's laser makes its own win check when its second is over, whether or not its
// beams found anything left to take on the last ring.
TEST_F(CornPlayTest, GarnetLaserChecksTheWinAfterItsSecond) {
  for (bool goodLeft : {true, false}) {
    SCOPED_TRACE(goodLeft ? "the last good seed eaten during the second" : "nothing left to aim at");
    Gameplay& g = StartLevel(46);
    auto* garnet = dynamic_cast<Garnet*>(g.GetCurrentLevel());
    ASSERT_NE(garnet, nullptr);
    const int32_t last = garnet->RingCount() - 1;
    InFrame([&] {
      for (int32_t r = 0; r < last; ++r) EatRing(*garnet, r);
    });
    ASSERT_EQ(garnet->currentRow, last);
    const auto start = static_cast<size_t>(garnet->RingStart(last));
    const auto end = static_cast<size_t>(garnet->RingEnd(last));
    const LaserAim aim = KeepOnlyTheLaser(std::span(garnet->seeds).subspan(start, end - start), goodLeft);
    ASSERT_NE(aim.laser, nullptr);
    garnet->goodSeedCounter = garnet->goodSeedsOnRadiuses[static_cast<size_t>(last)] = aim.lastGood ? 1 : 0;
    PeckTheLaserAndAwaitTheWin(g, *garnet, aim);
  }
}

}  // namespace

namespace {

// While the durian's hull is up the level run sends each peck to it: by a button the bird
// presses it and play goes on; on the bare hull the level is lost.
TEST_F(CornPlayTest, DurianHullTakesPecksOnlyOnItsButtons) {
  for (bool onButton : {true, false}) {
    SCOPED_TRACE(onButton ? "by a button" : "on the bare hull");
    Gameplay& g = StartLevel(240);
    auto* durian = dynamic_cast<Durian*>(g.GetCurrentLevel());
    ASSERT_NE(durian, nullptr);
    ASSERT_TRUE(durian->HullPresent());
    const size_t buttons = durian->detonators.size();
    auto beak = [] { return Hen::Instance()->transform().position(); };
    // Wait for the beak to be well by a button, or well clear of every one.
    int frames = 0;
    while (frames++ < 400 &&
           (onButton ? durian->DetonatorAt(beak(), 4) < 0 : durian->DetonatorAt(beak(), 12) >= 0))
      engine_.Step();
    ASSERT_LT(frames, 400);
    Peck();
    EXPECT_EQ(durian->detonators.size(), onButton ? buttons - 1 : buttons);
    engine_.RunFrames(24);
    EXPECT_EQ(g.IsPaused(), !onButton) << "only a peck on the bare hull ends the level";
    EXPECT_EQ(g.GetStarsOnLevel(240), 0);
  }
}

// The watermelon's fan and the bird's holder swing opposite ways and turn back together
// whenever the bird would pass the fan's edge; with every row cleared they no longer turn.
TEST_F(CornPlayTest, WatermelonSwingsWithinTheFan) {
  Gameplay& g = StartLevel(100);
  auto* w = dynamic_cast<Watermelon*>(g.GetCurrentLevel());
  ASSERT_NE(w, nullptr);
  ASSERT_LT(w->speed * w->henSpeed, 0) << "the level file swings fan and bird the same way";
  engine::Transform& fan = w->seedHolder->transform();
  engine::Transform& pivot = *w->henHolder->transform().parent();
  const float limit = w->angleAmplitude + 0.5f;
  int reversals = 0;
  float widest = 0;
  for (int i = 0; i < 80; ++i) {
    const float speed = w->speed, henSpeed = w->henSpeed;
    engine_.Step();
    if (w->speed != speed) {
      ++reversals;
      EXPECT_EQ(w->speed, -speed);
      EXPECT_EQ(w->henSpeed, -henSpeed) << "fan and bird turn back together";
    }
    const float apart = std::abs(w->currentAngle) + std::abs(w->currentAngleHen);
    EXPECT_LE(apart, limit + 1e-3f);
    widest = std::max(widest, apart);
    EXPECT_FLOAT_EQ(fan.localRotation(), w->currentAngle);
    EXPECT_FLOAT_EQ(pivot.localRotation(), w->currentAngleHen);
  }
  EXPECT_GE(reversals, 2);
  // The bird's place on the fan sweeps nearly the whole opening each way.
  EXPECT_GT(widest, w->angleAmplitude - 0.5f * std::abs(w->speed - w->henSpeed) * static_cast<float>(kDt));

  w->currentRow = -1;
  const float speed = w->speed;
  engine_.RunFrames(40);
  EXPECT_EQ(w->speed, speed);
  EXPECT_GT(std::abs(w->currentAngle) + std::abs(w->currentAngleHen), limit);
}

}  // namespace
