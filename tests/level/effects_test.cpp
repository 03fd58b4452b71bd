#include "level_run_fixture.h"

#include "frame/main_manager.h"
#include "frame/music_manager.h"
#include "level/camera_behavior.h"
#include "level/ufo_flight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ST = Seed::SeedType;
using SS = Seed::SeedState;

// Seeds have radius 0.2: an offset of 0.05 measures 0.25, inside both a peck's reach and the
// UFO's catch radius (0.5); 0.11 is out of the UFO's reach but inside a peck's.
class LevelEffects : public LevelRunTest {
 protected:
  engine::Transform& Bird() { return Hen::Instance()->transform(); }
  float Pitch() { return MusicManager::GetInstance()->pitch(); }
  bool BarShown() { return Gameplay::Instance()->hud->powerupBar->activeSelf(); }
};

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// ---- fire run ------------------------------------------------------------------------

TEST_F(LevelEffects, FireRunIgnoresTapsAndStopsAtABadSeedWormOrNot) {
  TestRingConfig config;
  // The bad seed lies nearer the beak than the good one.
  config.seeds = {{ST::Fire, {0, 0}}, {ST::Bad, {0.02f, 0}}, {ST::Good, {0.05f, 0}}, {ST::Good, {3, 3}}};
  Gameplay& g = StartLevel(config);
  Peck();
  ASSERT_EQ(SeedAt(0).seedState, SS::Eaten);
  EXPECT_EQ(g.GetFireCounter(), Gameplay::fireAmount);

  Frames(4);
  Peck();  // a tap would lose on the bad seed: during the run it does nothing
  EXPECT_FALSE(g.IsPaused());
  EXPECT_EQ(SeedAt(1).seedState, SS::Default);
  EXPECT_EQ(SeedAt(2).seedState, SS::Default);
  EXPECT_EQ(g.GetFireCounter(), Gameplay::fireAmount);

  // A worm out of the bad seed is not taken either, and still holds the run up.
  SeedAt(1).seedState = SS::Worm;
  const int coins = MainManager::GetInstance()->GetCoins();
  Frames(4);
  EXPECT_EQ(SeedAt(1).seedState, SS::Worm);
  EXPECT_EQ(SeedAt(2).seedState, SS::Default);
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins);

  // Once the bad seed is gone the run takes the good one in the next frame.
  SeedAt(1).seedState = SS::Eaten;
  Frames(1);
  EXPECT_EQ(SeedAt(2).seedState, SS::Eaten);
  EXPECT_EQ(g.GetFireCounter(), Gameplay::fireAmount - 1);
}

TEST_F(LevelEffects, FireRunEatsSixSeedsOneAFrameThenEnds) {
  TestRingConfig config;
  config.seeds = {{ST::Fire, {0, 0}}};
  for (int i = 0; i < 8; ++i) config.seeds.push_back({ST::Good, {0.01f * static_cast<float>(i + 1), 0}});
  Gameplay& g = StartLevel(config);
  Peck();  // the run starts and takes its first seed in the same frame
  EXPECT_EQ(g.GetFireCounter(), Gameplay::fireAmount - 1);
  Frames(4);
  EXPECT_EQ(g.GetFireCounter(), 1);
  Frames(1);
  EXPECT_EQ(g.GetFireCounter(), 0);
  Frames(3);
  int eaten = 0;
  for (size_t i = 1; i <= 8; ++i) eaten += SeedAt(i).seedState == SS::Eaten ? 1 : 0;
  EXPECT_EQ(eaten, Gameplay::fireAmount);
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 8 - Gameplay::fireAmount);
  // Tapping works again.
  Peck();
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 8 - Gameplay::fireAmount - 1);
}

// ---- freeze --------------------------------------------------------------------------

TEST_F(LevelEffects, FreezeLastsFiveSecondsOfRunningRealTimeAndWaitsOutAPause) {
  TestRingConfig config;
  config.seeds = {{ST::Freeze, {0, 0}}, {ST::Good, {3, 3}}};
  Gameplay& g = StartLevel(config);
  Peck();
  EXPECT_EQ(engine_.timeScale(), 0.5f);
  EXPECT_EQ(Pitch(), 0.8f);
  EXPECT_TRUE(g.freeze->activeSelf());
  // The frost covers the camera's whole view: 10 units high on a 9:16 screen.
  const engine::Vector2 frost = g.freeze->GetComponent<engine::SpriteRenderer>()->size;
  EXPECT_FLOAT_EQ(frost.y, 10.0f);
  EXPECT_FLOAT_EQ(frost.x, 10.0f * 1080 / 1920);
  Frames(7);  // 8 running frames of 0.125 s real time so far, each half as long in game time
  EXPECT_EQ(engine_.deltaTime(), static_cast<float>(kDt) / 2);
  EXPECT_FLOAT_EQ(g.GetFreezeTimer(), 4.0f);

  InFrame([&] { g.Pause(); });  // the level run's update of this frame comes first
  EXPECT_FLOAT_EQ(g.GetFreezeTimer(), 3.875f);
  Frames(40);  // far longer than the freeze
  EXPECT_FLOAT_EQ(g.GetFreezeTimer(), 3.875f);
  EXPECT_EQ(engine_.timeScale(), 0.5f);
  EXPECT_EQ(Pitch(), 0.8f);

  InFrame([&] { g.UnPause(); });  // still paused when the level run updated: 31 frames to go
  Frames(30);
  EXPECT_GT(g.GetFreezeTimer(), 0.0f);
  EXPECT_EQ(engine_.timeScale(), 0.5f);
  Frames(1);
  EXPECT_EQ(g.GetFreezeTimer(), 0.0f);
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  EXPECT_EQ(Pitch(), 1.0f);
  EXPECT_FALSE(g.freeze->activeSelf());
}

TEST_F(LevelEffects, LeavingTheSceneDuringAFreezeRestoresTimeAndPitch) {
  for (RestartType leaveTo : {RT_Levels, RT_Skins, RT_None}) {
    SCOPED_TRACE(static_cast<int>(leaveTo));
    TestRingConfig config;
    config.seeds = {{ST::Freeze, {0, 0}}, {ST::Good, {3, 3}}};
    Gameplay& g = StartLevel(config);
    Peck();
    ASSERT_EQ(engine_.timeScale(), 0.5f);
    InFrame([&] { g.Restart(leaveTo); });
    const engine::Ref<Gameplay> old = &g;
    for (int i = 0; i < 20 && old; ++i) engine_.Step();
    ASSERT_FALSE(old) << "the scene was not left";
    EXPECT_EQ(engine_.timeScale(), 1.0f);
    EXPECT_EQ(Pitch(), 1.0f);
    Frames(2);
    EXPECT_EQ(engine_.timeScale(), 1.0f);
    EXPECT_EQ(Gameplay::Instance()->GetFreezeTimer(), 0.0f);
  }
}

// ---- UFO ------------------------------------------------------------------------------

// The bird runs along x a quarter unit a frame and turns 5 degrees a frame; the UFO must
// stand where the bird stood one second (8 frames) back, and 1.5 s (12 frames) back after
// its first shot, with the seed it shot taken and nothing else.
TEST_F(LevelEffects, UfoReplaysTheBirdsPathOneSecondBehindAndHalfASecondMoreAfterAShot) {
  TestRingConfig config;
  config.seeds = {{ST::UFO, {0, 0}}, {ST::Good, {2, 0}}, {ST::Good, {-3, 3}}, {ST::Good, {3, 3}}};
  Gameplay& g = StartLevel(config);
  Hen::Instance()->SetEnabled(false);  // the test moves the bird itself: no gliding back into the holder
  Seed& prey = SeedAt(1);
  std::vector<engine::Vector3> bird;
  std::vector<float> birdAngle;
  auto place = [&](int k) {
    bird.push_back(kBirdSpot + engine::Vector3{0.25f * static_cast<float>(k), 0});
    birdAngle.push_back(5.0f * static_cast<float>(k));
    Bird().SetPosition(bird.back());
    Bird().SetRotation(birdAngle.back());
  };
  place(0);
  Peck();
  ASSERT_TRUE(g.IsUFOInTheSky());
  ASSERT_EQ(g.GetMemories().size(), ufo_flight::kPathLength);
  engine::Transform& ufo = g.UFO->transform();
  EXPECT_EQ(ufo.parent(), CurrentLevel().GetCenterOfTheWorld());
  EXPECT_FLOAT_EQ(CameraBehavior::Instance()->lastPushAngle, ufo.rotation() - 90.0f);
  EXPECT_EQ(g.UFO->Current().name, "start");

  for (int k = 1; k <= 30; ++k) {
    place(k);
    engine_.Step();
    const std::string at = "frame " + std::to_string(k);
    int back = -1;  // how many frames behind the bird the UFO must be
    if (k >= 9 && k <= 16) back = 8;
    if (k >= 21) back = 12;
    if (back > 0) {
      ExpectNear(ufo.position(), bird[static_cast<size_t>(k - back)], at);
      EXPECT_NEAR(ufo.rotation(), birdAngle[static_cast<size_t>(k - back)] + 90.0f, 1e-3f) << at;
    }
    if (k >= 17 && k <= 20) ExpectNear(ufo.position(), bird[8], at + ": the UFO holds still while it shoots");
    if (k == 16) {
      EXPECT_EQ(g.UFO->Current().name, "fire");
    }
    EXPECT_EQ(prey.seedState, k >= 18 ? SS::Eaten : SS::Default) << at;
  }
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 2);

  // The path is kept in the fruit's frame: turning the fruit turns the replayed path with it.
  engine::Transform& centre = *CurrentLevel().GetCenterOfTheWorld();
  const engine::Vector3 pivot = centre.position();
  centre.SetRotation(centre.rotation() + 90.0f);
  place(31);
  engine_.Step();
  const engine::Vector3 was = bird[31 - 12] - pivot;
  ExpectNear(ufo.position(), pivot + engine::Vector3{-was.y, was.x}, "after the fruit turned");
}

TEST_F(LevelEffects, UfoShootsOnlyWholeAccessibleGoodAndRespawnSeeds) {
  struct Case {
    const char* what;
    ST type;
    SS state;
    bool accessible;
    bool shot;
  };
  const Case cases[] = {
      {"good", ST::Good, SS::Default, true, true},
      {"respawn", ST::Respawn, SS::Default, true, true},
      {"bad", ST::Bad, SS::Default, true, false},
      {"bad with a worm out", ST::Bad, SS::Worm, true, false},
      {"bomb", ST::Bomb, SS::Default, true, false},
      {"laser", ST::Laser, SS::Default, true, false},
      {"colour", ST::Color, SS::Default, true, false},
      {"freeze", ST::Freeze, SS::Default, true, false},
      {"fire", ST::Fire, SS::Default, true, false},
      {"eaten good", ST::Good, SS::Eaten, true, false},
      {"respawn growing back", ST::Respawn, SS::Respawn, true, false},
      {"good out of reach for now", ST::Good, SS::Default, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRingConfig config;
    config.seeds = {{ST::UFO, {0, 0}}, {c.type, {0.05f, 0}}, {ST::Good, {-3, 3}}, {ST::Good, {3, 3}}};
    if (!c.accessible) config.accessible = [](Seed* s) { return s->name() != "Seed1"; };
    Gameplay& g = StartLevel(config);
    Peck();
    Seed& seed = SeedAt(1);
    seed.seedState = c.state;
    const int left = CurrentLevel().SeedsLeft();
    Frames(30);
    EXPECT_EQ(seed.seedState, c.shot ? SS::Eaten : c.state);
    EXPECT_FALSE(seed.IsGrowingBack());
    EXPECT_EQ(CurrentLevel().SeedsLeft(), c.shot ? left - 1 : left);
    EXPECT_EQ(g.ufoAttackSound->playCount(), c.shot ? 1 : 0);
    EXPECT_TRUE(g.IsUFOInTheSky()) << "it has shots left";
  }
}

TEST_F(LevelEffects, UfoLeavesAfterFiveShots) {
  TestRingConfig config;
  config.seeds = {{ST::UFO, {0, 0}}, {ST::Good, {-3, 3}}};
  for (int i = 0; i < 6; ++i) config.seeds.push_back({ST::Good, {0.01f * static_cast<float>(i), 0}});
  Gameplay& g = StartLevel(config);
  Peck();
  Frames(100);
  EXPECT_FALSE(g.IsUFOInTheSky());
  EXPECT_FALSE(g.IsUFORunning());
  EXPECT_EQ(g.ufoAttackSound->playCount(), ufo_flight::kShots);
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 7 - ufo_flight::kShots);
  EXPECT_EQ(g.UFO->Current().name, "disappear");
  EXPECT_EQ(g.space->Current().name, "disappear");
}

TEST_F(LevelEffects, UfoIsSentAwayWhenTheLevelEnds) {
  struct Case {
    const char* what;
    bool byPeck;  // a peck on a bad seed loses before the UFO fires; else its shot wins
  };
  for (const Case& c : {Case{"its own winning shot", false}, Case{"a lost level", true}}) {
    SCOPED_TRACE(c.what);
    TestRingConfig config;
    config.seeds = {{ST::UFO, {0, 0}}, {ST::Good, {0.05f, 0}}};
    if (c.byPeck) config.seeds.push_back({ST::Bad, {0.02f, 0}});
    Gameplay& g = StartLevel(config);
    Peck();
    ASSERT_TRUE(g.IsUFOInTheSky());
    const int start = g.ufoStartSound->playCount();
    if (c.byPeck) {
      Peck();
      ASSERT_TRUE(g.IsPaused());
    } else {
      Frames(12);
      ASSERT_TRUE(g.IsTriumphSecond());
    }
    EXPECT_FALSE(g.IsUFOInTheSky());
    EXPECT_FALSE(g.IsUFORunning());
    EXPECT_FALSE(g.ufoIdleSound->isPlaying());
    EXPECT_EQ(g.ufoStartSound->playCount(), start + 1) << "the leaving sound";
    EXPECT_EQ(g.UFO->Current().name, "disappear");
    const int shots = g.ufoAttackSound->playCount();
    Frames(6);
    EXPECT_EQ(g.ufoAttackSound->playCount(), shots) << "it shoots no more";
    if (c.byPeck) {
      EXPECT_EQ(SeedAt(1).seedState, SS::Default);
    }
  }
}

// While the pause menu is open the UFO neither moves nor shoots: a winning shot then would
// be ignored by Finish and leave the level with nothing to eat.
TEST_F(LevelEffects, UfoHoldsItsFireWhileTheRunIsPaused) {
  TestRingConfig config;
  config.seeds = {{ST::UFO, {0, 0}}, {ST::Good, {0.05f, 0}}};
  Gameplay& g = StartLevel(config);
  Peck();
  InFrame([&] { g.Pause(); });
  int firing = 0;
  for (int i = 0; i < 40; ++i) {
    engine_.Step();
    firing += g.UFO->Current().name == "fire" ? 1 : 0;
  }
  EXPECT_EQ(firing, 0);
  EXPECT_EQ(SeedAt(1).seedState, SS::Default);
  EXPECT_TRUE(g.IsUFOInTheSky());
  InFrame([&] { g.UnPause(); });
  Frames(3);
  EXPECT_EQ(SeedAt(1).seedState, SS::Eaten);
  EXPECT_TRUE(g.IsTriumphSecond());
}

TEST_F(LevelEffects, UfoShotFindsNothingWhenTheBirdAteItsTargetFirst) {
  TestRingConfig config;
  config.seeds = {{ST::UFO, {0, 0}}, {ST::Good, {0.05f, 0}}, {ST::Good, {3, 3}}, {ST::Good, {-3, 3}}};
  Gameplay& g = StartLevel(config);
  Peck();
  Frames(7);  // the UFO fires in the next frame; its shot lands two frames later
  Frames(1);
  ASSERT_EQ(g.UFO->Current().name, "fire");
  Peck();
  ASSERT_EQ(SeedAt(1).seedState, SS::Eaten);
  Frames(4);
  EXPECT_EQ(g.ufoAttackSound->playCount(), 0);
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 2);
}

// ---- power-up bar ------------------------------------------------------------------------

TEST_F(LevelEffects, PowerupBarShowsOnlyWhileAnEffectRuns) {
  struct Case {
    const char* what;
    ST special;
    int frames;  // running frames the effect lasts after the peck frame
  };
  const Case cases[] = {
      {"colour switch", ST::Color, 24},  // 3 s of game time and the frame held at 0.4 s
      {"freeze", ST::Freeze, 39},        // 5 s of real time
      {"fire run", ST::Fire, 5},         // one seed a frame
      {"ufo", ST::UFO, -1},              // not a power-up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRingConfig config;
    config.seeds = {{c.special, {0, 0}}, {ST::Good, {-3, 3}}};
    for (int i = 0; i < 6; ++i) config.seeds.push_back({ST::Good, {0.01f * static_cast<float>(i + 1), 0}});
    Gameplay& g = StartLevel(config);
    Frames(2);
    EXPECT_FALSE(BarShown());
    Peck();
    const Gameplay::Powerups p = g.GetPowerups();
    EXPECT_EQ(BarShown(), c.frames >= 0);
    if (c.special == ST::Freeze) {
      EXPECT_FLOAT_EQ(p.ice, (Gameplay::freezeLength - kDt) / Gameplay::freezeLength);
    }
    if (c.special == ST::Color) {
      EXPECT_GT(p.color, 0.9f);
    }
    if (c.special == ST::Fire) {
      EXPECT_EQ(g.GetFireCounter(), 5);
    }
    if (c.frames > 0) {
      Frames(c.frames - 1);
      EXPECT_TRUE(BarShown());
    }
    Frames(2);
    EXPECT_FALSE(BarShown());
    const Gameplay::Powerups after = g.GetPowerups();
    EXPECT_EQ(after.color + after.ice + after.fire, 0.0f);
  }
}

// A fruit's own sequence may lose the level after the level run's update of the frame.
TEST_F(LevelEffects, AFailureEndsTheRunningEffectAndHidesTheBar) {
  TestRingConfig config;
  config.seeds = {{ST::Freeze, {0, 0}}, {ST::Good, {-3, 3}}};
  Gameplay& g = StartLevel(config);
  Peck();
  ASSERT_TRUE(BarShown());
  InFrame([&] { g.Finish(true); });
  ASSERT_TRUE(g.IsPaused());
  EXPECT_FALSE(BarShown());
  EXPECT_EQ(g.GetFreezeTimer(), 0.0f);
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  EXPECT_EQ(Pitch(), 1.0f);
  EXPECT_FALSE(g.freeze->activeSelf());
}

}  // namespace
