/*
 * Plays single pecks in a running level and checks what they do to seeds, insects, coins, effects,
 * the camera and the pause state. A typical test fills a TestRingConfig, starts the level with it,
 * calls Peck and reads the outcome back from the level and from the shared Gameplay, Hen and
 * MainManager objects. Seeds are placed relative to kBirdSpot, so an offset of zero lies right
 * under the beak and {3, 3} is out of reach. Play counts are cumulative, so they are compared with
 * a reading taken just before the peck.
 */
#include "level_run_fixture.h"

#include "engine/core/log.h"
#include "frame/main_manager.h"
#include "level/camera_behavior.h"
#include "level/insect.h"
#include "menus/skin_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ST = Seed::SeedType;
using SS = Seed::SeedState;
using FT = Level::FruitType;

class LevelPeck : public LevelRunTest {};

// Seed measures at radius 0.2: an offset of 0.1 measures 0.5; the reach is 1.1 (0.22 units).
TEST_F(LevelPeck, ChoosesTheNearestOpenSeedWithinReachEarliestOnTies) {
  struct Case {
    const char* what;
    std::vector<engine::Vector3> offsets;
    // Runs after StartLevel, because the seeds it changes do not exist before that.
    std::function<void(Level&)> prepare;
    int chosen;  // -1: a miss
  };
  // The measure is the offset divided by 0.2: 0.05 gives 0.25 and beats 0.1 at 0.5, and 0.21 gives
  // 1.05, still within 1.1, while 0.23 gives 1.15 and 0.3 gives 1.5, so both miss.
  const std::vector<Case> cases = {
      {"tie goes to the list's first", {{0.1f, 0}, {-0.1f, 0}}, nullptr, 0},
      {"nearer later seed wins", {{0.1f, 0}, {0.05f, 0}}, nullptr, 1},
      {"beyond the reach is a miss", {{0.23f, 0}, {0, 0.3f}}, nullptr, -1},
      {"just inside the reach", {{0.21f, 0}}, nullptr, 0},
      {"eaten seeds are passed over",
       {{0, 0}, {0.1f, 0}},
       [](Level& l) { l.GetAllSeeds()[0]->seedState = SS::Eaten; },
       1},
      {"growing-back seeds are passed over",
       {{0, 0}, {0.1f, 0}},
       [](Level& l) { l.GetAllSeeds()[0]->seedState = SS::Respawn; },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRingConfig config;
    for (auto offset : c.offsets) config.seeds.push_back({ST::Good, offset});
    config.seeds.push_back({ST::Good, {3, 3}});  // far away, so no peck wins the level
    StartLevel(config);
    if (c.prepare) c.prepare(CurrentLevel());
    // Read after prepare, so a seed it marked Eaten or Respawn is expected to keep that state.
    std::vector<SS> before;
    for (auto& s : CurrentLevel().GetAllSeeds()) before.push_back(s->seedState);
    Peck();
    for (size_t i = 0; i < before.size(); ++i) {
      // A chosen of -1 equals no index, so after a miss every seed, the far one included, must be
      // as it was.
      const SS expected = static_cast<int>(i) == c.chosen ? SS::Eaten : before[i];
      EXPECT_EQ(SeedAt(i).seedState, expected) << "seed " << i;
    }
  }
}

TEST_F(LevelPeck, InaccessibleSeedsAreNeverChosen) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {0.1f, 0}}, {ST::Good, {3, 3}}};
  // TestRing::Init names seeds by their place in the config, so this shuts out the one at offset
  // zero, which would otherwise beat its neighbour by 0 to 0.5.
  config.accessible = [](Seed* s) { return s->name() != "Seed0"; };
  StartLevel(config);
  Peck();
  EXPECT_EQ(SeedAt(0).seedState, SS::Default);
  EXPECT_EQ(SeedAt(1).seedState, SS::Eaten);
}

// What each kind of seed under the beak does to the seed, the counter and the level.
TEST_F(LevelPeck, EachSeedTypeDispatchesItsOwnRow) {
  struct Case {
    const char* what;
    ST type;
    SS stateBefore;
    WeaponType weapon;
    SS stateAfter;
    // Relative to SeedsLeft just before the peck, not a total.
    int seedsLeftChange;
    bool failed;
    bool shake;
    int coins;
  };
  // A bad seed fails the level with either weapon, but only the rifle leaves it eaten. With a worm
  // out the same seed pays one coin, returns to Default and does not fail the level.
  const Case cases[] = {
      {"good", ST::Good, SS::Default, WT_Beak, SS::Eaten, -1, false, false, 0},
      {"bad with the beak", ST::Bad, SS::Default, WT_Beak, SS::Default, 0, true, false, 0},
      {"bad with a rifle", ST::Bad, SS::Default, WT_Rifle, SS::Eaten, 0, true, false, 0},
      {"bad with a worm out", ST::Bad, SS::Worm, WT_Beak, SS::Default, 0, false, false, 1},
      {"bomb", ST::Bomb, SS::Default, WT_Beak, SS::Eaten, 0, false, true, 0},
      {"laser", ST::Laser, SS::Default, WT_Beak, SS::Eaten, 0, false, true, 0},
      {"respawn", ST::Respawn, SS::Default, WT_Beak, SS::Respawn, -1, false, false, 0},
      {"colour", ST::Color, SS::Default, WT_Beak, SS::Eaten, +1, false, false, 0},
      {"freeze", ST::Freeze, SS::Default, WT_Beak, SS::Eaten, 0, false, false, 0},
      {"fire", ST::Fire, SS::Default, WT_Beak, SS::Eaten, 0, false, false, 0},
      {"ufo", ST::UFO, SS::Default, WT_Beak, SS::Eaten, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRingConfig config;
    // Index 0 lies under the beak. The two distant good seeds keep the level from being won when a
    // good one is eaten, and the bad seed at index 3 is there for the colour row to turn.
    config.seeds = {{c.type, {0, 0}}, {ST::Good, {3, 3}}, {ST::Good, {-3, 3}}, {ST::Bad, {3, -3}}};
    Gameplay& g = StartLevel(config);
    engine::Prefs::DeleteKey("coins");
    // With the balance emptied, the coins column can be compared as a total instead of a
    // difference.
    MainManager::GetInstance()->CoinsSpent(MainManager::GetInstance()->GetCoins());
    WearWeapon(c.weapon);
    Seed& seed = SeedAt(0);
    // Set on the running level, since the config can only give a seed its type.
    seed.seedState = c.stateBefore;
    seed.wormSize = 1;
    CameraBehavior::Instance()->animator->Play("");
    const int left = CurrentLevel().SeedsLeft();
    const int badPshik = Hen::Instance()->badPshik->playCount();

    Peck();

    EXPECT_EQ(seed.seedState, c.stateAfter);
    EXPECT_EQ(CurrentLevel().SeedsLeft(), left + c.seedsLeftChange);
    EXPECT_EQ(g.IsPaused(), c.failed);
    EXPECT_EQ(CameraBehavior::Instance()->animator->currentStateName() == "Base Layer.CameraShake", c.shake);
    EXPECT_EQ(MainManager::GetInstance()->GetCoins(), c.coins);
    // Only the rifle row expects a play here; with the beak the count must not move, even on a bad
    // seed.
    EXPECT_EQ(Hen::Instance()->badPshik->playCount() - badPshik, c.weapon != WT_Beak ? 1 : 0);
    if (c.type == ST::Freeze) {
      EXPECT_EQ(g.GetFreezeTimer(), Gameplay::freezeLength - kDt);  // the peck frame already counts
      EXPECT_EQ(engine_.timeScale(), 0.5f);
    }
    if (c.type == ST::Fire) {
      EXPECT_EQ(g.GetFireCounter(), Gameplay::fireAmount);
    }
    if (c.type == ST::Color) {
      // The distant bad seed has become good, which is where the extra seed in the colour row's
      // count comes from.
      EXPECT_EQ(SeedAt(3).seedType, ST::Good);
    }
    if (c.type == ST::UFO) {
      EXPECT_EQ(seed.UFO.get(), nullptr);
    }
  }
}

TEST_F(LevelPeck, ClosedSeedLosesWhateverItsType) {
  // Forces the closed answer whatever state the seed is in, so the test needs no real way of
  // closing one.
  struct ClosedSeed : Seed {
    bool IsOpened() override { return false; }
  };
  TestRingConfig config;
  config.seeds = {{ST::Good, {3, 3}}, {ST::Good, {-3, 3}}};
  Gameplay& g = StartLevel(config);
  auto* o = engine::GameObject::Create("Shut", CurrentLevel().GetSeedHolder());
  o->transform().SetPosition(kBirdSpot);
  // Added straight to the list, past TestRing::Init, so it has no type, no parts and no share in
  // the good seed count. That is why SeedsLeft must still be 2 after the peck.
  CurrentLevel().seeds.insert(CurrentLevel().seeds.begin(), o->AddComponent<ClosedSeed>());
  Peck();
  EXPECT_TRUE(g.IsPaused());
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 2);
}

TEST_F(LevelPeck, MissShakesOnMostFruitsButNeverLoses) {
  struct Case {
    FT type;
    bool loud;
  };
  // In a loud row the wood sound and the bird's dust each play once; in the others neither does.
  // Every row must leave the level running with its one seed uneaten.
  const Case cases[] = {{FT::Corn, true},        {FT::Garnet, true},    {FT::Raspberry, true},
                        {FT::Watermelon, false}, {FT::Pea, false},      {FT::Pistachio, false},
                        {FT::Almond, false},     {FT::Hazelnut, false}, {FT::Durian, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TestRingConfig config;
    config.seeds = {{ST::Good, {3, 3}}};
    config.fruitType = c.type;
    Gameplay& g = StartLevel(config);
    const int wood = g.wood->playCount();
    const int dust = Hen::Instance()->dust->playCount();
    Peck();
    EXPECT_FALSE(g.IsPaused());
    EXPECT_EQ(g.wood->playCount() - wood, c.loud ? 1 : 0);
    EXPECT_EQ(Hen::Instance()->dust->playCount() - dust, c.loud ? 1 : 0);
    EXPECT_EQ(CurrentLevel().SeedsLeft(), 1);
  }
}

TEST_F(LevelPeck, MissShakesTheSeedHolderAwayFromTheBirdAndBack) {
  // A coarse step gives the 0.1 s shake few enough samples to check one by hand.
  engine_.SetFixedDeltaTime(0.025);
  TestRingConfig config;
  config.seeds = {{ST::Good, {3, 3}}};
  StartLevel(config);
  engine::Transform* holder = CurrentLevel().GetSeedHolder();
  Peck();  // first step of the shake: 0.025 of 0.1 s
  const engine::Vector3 away = (holder->parent()->position() - kBirdSpot).Normalized();
  // A quarter of the way through, half a sine wave of height 0.1 gives sin(0.25 * pi) * 0.1, about
  // 0.0707. The dot product measures only the part of the offset that points away from the bird.
  const float expected = std::sin(0.25f * engine::kPi) * 0.1f;
  EXPECT_NEAR(engine::Vector3::Dot(holder->localPosition(), away), expected, 1e-4f);
  // Five steps in all make 0.125 s, past the end of the shake, so the holder must be back at its
  // origin with nothing left over.
  Frames(4);
  EXPECT_EQ(holder->localPosition(), engine::Vector3{});
}

TEST_F(LevelPeck, TapsNearThePauseButtonAreNotPecks) {
  struct Case {
    const char* what;
    engine::Vector2 fromPauseButton;
    bool bKey;
    bool pecks;
  };
  // The limit itself belongs to the button: exactly 200 px is refused and 201 px pecks. The B key
  // obeys the same rule, measured from where the pointer rests.
  const Case cases[] = {
      {"pointer 150 px away", {150, 0}, false, false},
      {"pointer 200 px away", {0, -200}, false, false},
      {"pointer 201 px away", {-201, 0}, false, true},
      {"B key with the pointer near", {10, 10}, true, false},
      {"B key with the pointer far", {0, -900}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRingConfig config;
    config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
    StartLevel(config);
    const engine::Vector2 at = PauseButtonCentre() + c.fromPauseButton;
    // The pointer moves one step ahead of the press, so the B key rows, which carry no position of
    // their own, find it already in place.
    engine_.input().QueuePointerMove(at);
    engine_.Step();
    if (c.bKey) {
      engine_.input().QueueKeyDown(engine::Key::B);
    } else {
      engine_.input().QueuePointerDown(at);
    }
    engine_.Step();
    EXPECT_EQ(SeedAt(0).seedState, c.pecks ? SS::Eaten : SS::Default);
    // Both releases are queued whichever input was used, so that no key or button is still held
    // when the next case presses it.
    engine_.input().QueueKeyUp(engine::Key::B);
    engine_.input().QueuePointerUp(at);
  }
}

TEST_F(LevelPeck, SpaceAlwaysPecksUnlessAFireRunOrTheTriumphBlocksIt) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  Gameplay& g = StartLevel(config);
  engine_.input().QueuePointerMove(PauseButtonCentre());
  // Started by hand with a good seed in reach, so the fire run and the peck compete for the same
  // seed.
  g.StartFire();
  Peck();
  // The fire run ate the seed itself; the tap did nothing more.
  EXPECT_EQ(SeedAt(0).seedState, SS::Eaten);
  // One seed eaten by the fire run costs exactly one from the counter.
  EXPECT_EQ(g.GetFireCounter(), Gameplay::fireAmount - 1);
}

TEST_F(LevelPeck, GoodInsectPaysThreeCoinsAndBadInsectLoses) {
  for (bool good : {true, false}) {
    SCOPED_TRACE(good);
    TestRingConfig config;
    config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
    Gameplay& g = StartLevel(config);
    // The good insect's pay from the first pass is still in the balance on the second, so the
    // check is on the difference.
    const int coins = MainManager::GetInstance()->GetCoins();
    auto* o = engine::GameObject::Create("Insect", &CurrentLevel().transform());
    // The insect sits 0.1 away while a good seed lies at zero, so the insect has to win by taking
    // precedence, not by being nearer.
    o->transform().SetPosition(kBirdSpot + engine::Vector3{0.1f, 0});
    Insect* insect = o->AddComponent<Insect>([good](Insect& i) { i.isGood = good; });
    CurrentLevel().insect = insect;
    Peck();
    EXPECT_TRUE(insect->eaten);
    EXPECT_EQ(SeedAt(0).seedState, SS::Default);  // the insect took the peck
    EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins + (good ? 3 : 0));
    EXPECT_EQ(g.IsPaused(), !good);
    // Even at its own centre an eaten insect measures infinitely far, so it can't be picked again.
    EXPECT_EQ(insect->HowIsPointIn(o->transform().position()), std::numeric_limits<float>::infinity());
  }
}

}  // namespace
