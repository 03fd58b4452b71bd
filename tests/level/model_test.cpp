/*
 * Checks how seeds look, change state and count toward the end of a level. Tests of a single seed
 * load an empty scene, build the seed with MakeTestSeed and call its methods directly. Tests of a
 * run lay out seeds in a TestRingConfig, start the level and step it, with SeedAt using the order
 * of config.seeds. A frame is 0.125 s, so 8 frames make a second, and the frame counts below
 * decide which side of a timer's threshold a check falls on.
 */
#include "level_run_fixture.h"

#include "frame/main_manager.h"

#include <gtest/gtest.h>

namespace {

using ST = Seed::SeedType;
using SS = Seed::SeedState;

class LevelModel : public LevelRunTest {
 protected:
  // A part that does not exist counts as not shown, so a false result does not prove that the
  // child is there. Only the part's own active flag is read, not that of its parents.
  static bool Shown(Seed& s, const char* part) {
    engine::Transform* t = s.transform().Find(part);
    return t && t->gameObject()->activeSelf();
  }
};

// InitType picks the look from the type, the state and whether the seed is on the top radius. An
// eaten Good seed shows EatenGood when on top and EatenGoodMiddle when not.
TEST_F(LevelModel, LookFollowsTypeAndState) {
  struct Case {
    ST type;
    SS state;
    bool onTop;
    std::vector<const char*> shown;
  };
  // An empty list means that no part may be shown, as for an eaten UFO.
  const Case cases[] = {
      {ST::Good, SS::Default, true, {"Good"}},
      {ST::Good, SS::Eaten, true, {"EatenGood"}},
      {ST::Good, SS::Eaten, false, {"EatenGoodMiddle"}},
      {ST::Bad, SS::Default, true, {"Bad"}},
      {ST::Bad, SS::Eaten, false, {"EatenBadMiddle"}},
      {ST::Bomb, SS::Default, true, {"Detonator", "Bomb"}},
      {ST::Laser, SS::Eaten, true, {"EatenGood"}},
      {ST::Respawn, SS::Respawn, true, {"EatenGood"}},
      {ST::Respawn, SS::Eaten, true, {}},
      {ST::Color, SS::Default, true, {"Color"}},
      {ST::Freeze, SS::Default, true, {"Freeze"}},
      {ST::UFO, SS::Default, true, {"UFO"}},
      {ST::UFO, SS::Eaten, true, {}},
  };
  // Every case checks all of these, so a part left on by mistake fails too: a Bomb must show its 2
  // parts and hide the other 12.
  const char* parts[] = {"Good",      "EatenGood", "EatenGoodMiddle", "Bad",   "EatenBad", "EatenBadMiddle",
                         "Detonator", "Bomb",      "Laser",           "Color", "Freeze",   "Fire",
                         "Worm",      "UFO"};
  engine_.RegisterScene("Bare", 20, [] {});
  engine_.LoadSceneNow("Bare");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(static_cast<int>(c.state)));
    Seed* seed = MakeTestSeed("S", nullptr, {});
    // Both fields are set before InitType because the look is checked straight after it, with no
    // refresh in between.
    seed->isOnTopRadius = c.onTop;
    seed->seedState = c.state;
    seed->InitType(c.type);
    for (const char* part : parts) {
      // Compared as strings, since comparing two const char* would compare addresses.
      const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* p) {
                              return std::string(p) == part;
                            }) != c.shown.end();
      EXPECT_EQ(Shown(*seed, part), expected) << part;
    }
  }
}

TEST_F(LevelModel, SeedOnALineKeepsItsTemplateLookUntilRefreshed) {
  engine_.RegisterScene("Bare", 20, [] {});
  engine_.LoadSceneNow("Bare");
  Seed* seed = MakeTestSeed("S", nullptr, {});
  // Having a line renderer is what makes InitType leave the picture alone here; UpdateVisual then
  // applies the new type.
  seed->lineRend = seed->gameObject()->AddComponent<engine::LineRenderer>();
  // Switched on by hand so that there is an old look to keep.
  seed->good->gameObject()->SetActive(true);
  seed->InitType(ST::Bad);
  EXPECT_TRUE(Shown(*seed, "Good"));
  seed->UpdateVisual();
  EXPECT_FALSE(Shown(*seed, "Good"));
  EXPECT_TRUE(Shown(*seed, "Bad"));
}

TEST_F(LevelModel, ColourSwitchTurnsBadSeedsGoodForThreeSecondsAndTheWinWaitsForIt) {
  TestRingConfig config;
  config.seeds = {{ST::Color, {0, 0}}, {ST::Good, {3, 3}}, {ST::Bad, {-3, 3}}, {ST::Bad, {3, -3}}};
  Gameplay& g = StartLevel(config);
  Seed& withWorm = SeedAt(2);
  InFrame([&] { withWorm.WormGetOut(); });
  ASSERT_EQ(withWorm.seedState, SS::Worm);
  ASSERT_TRUE(Shown(withWorm, "Worm"));

  Peck();
  // The worm went back in at once; both bad seeds count as good while the switch runs.
  EXPECT_EQ(withWorm.seedType, ST::Good);
  EXPECT_EQ(withWorm.seedState, SS::Default);
  EXPECT_FALSE(Shown(withWorm, "Worm"));
  EXPECT_FALSE(withWorm.IsWormRunning());
  EXPECT_EQ(SeedAt(3).seedType, ST::Good);
  // The Good seed plus the two converted Bad ones; the eaten Color seed is not among them.
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 3);
  EXPECT_TRUE(g.colorSwitch->gameObject()->activeSelf());
  EXPECT_EQ(g.colorSwitch->Current().name, "appear");
  // The peck's own frame already uses up one step of the 3 s, leaving 2.875 / 3.
  EXPECT_FLOAT_EQ(CurrentLevel().GetColorSwichProgress(), (3.0f - 0.125f) / 3.0f);

  // The last real good seed goes during the switch: no win yet.
  SeedAt(1).WasEaten();
  // Marking the seed eaten and telling the level are separate calls. Together they stand in for a
  // peck and bring the count from 3 to 2.
  CurrentLevel().GoodSeedEaten();
  Frames(19);  // 2.5 s into the switch
  EXPECT_FALSE(g.IsTriumphSecond());
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 2);
  // 23 frames in, 2.875 s: the closing animation starts before the switch runs out.
  Frames(3);
  EXPECT_EQ(g.colorSwitch->Current().name, "disappear");
  // 27 frames in, 3.375 s: the switch is over, the two seeds are Bad again and leave the count,
  // and the win that was held back happens.
  Frames(4);
  EXPECT_FALSE(g.colorSwitch->gameObject()->activeSelf());
  EXPECT_EQ(withWorm.seedType, ST::Bad);
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 0);
  EXPECT_TRUE(g.IsTriumphSecond());
}

TEST_F(LevelModel, SecondColourSeedRestartsTheSwitchWithoutCountingTwice) {
  TestRingConfig config;
  // The two Color seeds nearly coincide, so the second peck can reach the one that is left.
  config.seeds = {{ST::Color, {0, 0}}, {ST::Color, {0.1f, 0}}, {ST::Good, {3, 3}}, {ST::Bad, {-3, 3}}};
  Gameplay& g = StartLevel(config);
  Peck();
  Frames(8);
  Peck();
  // The Good seed and the converted Bad one. Counting the Bad seed again on the restart would give
  // 3.
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 2);
  // Without the restart, 1.25 s would have gone and this would be 1.75 / 3.
  EXPECT_FLOAT_EQ(CurrentLevel().GetColorSwichProgress(), (3.0f - 0.125f) / 3.0f);
  Frames(30);
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 1);
  EXPECT_EQ(SeedAt(3).seedType, ST::Bad);
  EXPECT_FALSE(g.IsPaused());
}

TEST_F(LevelModel, RespawnSeedGrowsBackAfterItsTurns) {
  TestRingConfig config;
  // Only seeds laid out as Good count, so two far ones keep the level from being won.
  config.seeds = {{ST::Respawn, {0, 0}}, {ST::Good, {3, 3}}, {ST::Good, {-3, 3}}};
  config.henSpeed = -90;  // |90| + |90| degrees a second: one turn takes 2 s
  config.speed = 90;
  config.turnsToRespawn = 1;
  StartLevel(config);
  Seed& seed = SeedAt(0);
  Peck();
  EXPECT_EQ(seed.seedState, SS::Respawn);
  // Eating the Respawn seed takes one off the 2 Good seeds, and growing back returns it.
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 1);
  auto* growing = seed.eatenGood->GetComponent<engine::SkeletonAnimation>();
  EXPECT_EQ(growing->Current().name, "respawn");
  // The animation speed is divided by the time to grow back: over 2 s it is about 2.92, and a
  // slower turn would play it more slowly.
  EXPECT_FLOAT_EQ(growing->timeScale, 5.83333f / 2.0f);
  EXPECT_TRUE(Shown(seed, "EatenGood"));
  Peck();  // growing back: not eaten twice
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 1);
  // With the second peck's frame, 15 frames have passed since the seed was eaten, or 1.875 s. The
  // next one reaches 2 s.
  Frames(14);
  EXPECT_EQ(seed.seedState, SS::Respawn);
  Frames(1);
  EXPECT_EQ(seed.seedState, SS::Default);
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 2);
  EXPECT_TRUE(Shown(seed, "Good"));
}

TEST_F(LevelModel, StoppedRespawnStaysEaten) {
  TestRingConfig config;
  config.seeds = {{ST::Respawn, {0, 0}}, {ST::Good, {3, 3}}, {ST::Good, {-3, 3}}};
  config.henSpeed = 180;
  config.turnsToRespawn = 1;
  StartLevel(config);
  Peck();
  SeedAt(0).StopRespawn();
  // 5 s, while one turn at 180 degrees a second takes 2 s at most, so a respawn still running
  // would have finished.
  Frames(40);
  EXPECT_EQ(SeedAt(0).seedState, SS::Eaten);
  EXPECT_EQ(SeedAt(0).seedType, ST::Respawn);
  EXPECT_EQ(CurrentLevel().SeedsLeft(), 1);
}

TEST_F(LevelModel, WormComesOutShowsItselfAndHides) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    TestRingConfig config;
    config.seeds = {{ST::Bad, {3, 3}}, {ST::Good, {-3, 3}}};
    TestRing::config = config;
    Gameplay& g = EnterScene();
    // The level number has to be set between entering the scene and Play, which is why StartLevel
    // is not used here.
    g.SetLevelNumber(level);
    g.Play();
    for (int i = 0; i < 40 && g.IsPaused(); ++i) engine_.Step();
    Seed& seed = SeedAt(0);
    InFrame([&] { seed.WormGetOut(); });
    EXPECT_EQ(seed.seedState, SS::Worm);
    EXPECT_EQ(seed.worm->Current().name, "hole");
    // The worm tutorial arrow shows on level index 1 only, while the player has no coins.
    EXPECT_EQ(Shown(seed, "TutorArrow"), level == 1);
    Frames(2);
    EXPECT_EQ(seed.worm->Current().name, "hole");
    Frames(1);  // 0.375 s
    // A gold worm changes both the animation names and which of the two hello sounds plays.
    const std::string prefix = g.IsWormGold() ? "gold_" : "";
    EXPECT_EQ(seed.worm->Current().name, prefix + "appear");
    ASSERT_EQ(seed.worm->Queued().size(), 1u);
    EXPECT_EQ(seed.worm->Queued()[0], prefix + "idle");
    EXPECT_EQ(seed.wormHelloSounds[g.IsWormGold() ? 1 : 0]->playCount(), 1);
    Frames(32);
    EXPECT_EQ(seed.worm->Current().name, prefix + "hide");
    // The seed stays in the Worm state while the worm is hiding and returns to Default only when
    // that is done, 3 frames later.
    EXPECT_EQ(seed.seedState, SS::Worm);
    Frames(3);
    EXPECT_EQ(seed.seedState, SS::Default);
    EXPECT_FALSE(Shown(seed, "Worm"));
    EXPECT_FALSE(Shown(seed, "TutorArrow"));
  }
}

TEST_F(LevelModel, WormStaysInItsHoleWhenTheRunIsPaused) {
  TestRingConfig config;
  config.seeds = {{ST::Bad, {3, 3}}, {ST::Good, {-3, 3}}};
  Gameplay& g = StartLevel(config);
  Seed& seed = SeedAt(0);
  InFrame([&] { seed.WormGetOut(); });
  g.Pause();
  // 6.25 s. In an unpaused run the worm leaves the hole after 3 frames and is gone after 38, or
  // 4.75 s.
  Frames(50);
  EXPECT_EQ(seed.worm->Current().name, "hole");
  EXPECT_EQ(seed.seedState, SS::Worm);
}

// Sizes 1, 3 and 5 pay their own number of coins and the other sizes tried pay nothing, yet each
// worm lowers the counter by one.
TEST_F(LevelModel, WormEatenPaysBySizeAndAlwaysCounts) {
  struct Case {
    int size;
    int coins;
  };
  TestRingConfig config;
  config.seeds = {{ST::Good, {3, 3}}};
  StartLevel(config);
  MainManager* main = MainManager::GetInstance();
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{2, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.size);
    // Coins and counter carry over from case to case, so only the differences are checked.
    const int coins = main->GetCoins();
    const int worms = CurrentLevel().wormCounter;
    CurrentLevel().WormEaten(c.size);
    EXPECT_EQ(main->GetCoins() - coins, c.coins);
    EXPECT_EQ(CurrentLevel().wormCounter, worms - 1);
  }
}

TEST_F(LevelModel, WormScheduleLetsWormsOutUntilThreeWereTaken) {
  TestRingConfig config;
  config.seeds = {{ST::Bad, {3, 3}}, {ST::Good, {-3, 3}}};
  config.worms = true;
  StartLevel(config);
  EXPECT_EQ(CurrentLevel().wormCounter, 3);
  Frames(16);  // the first worm waits 2 s from the fruit's creation
  EXPECT_EQ(SeedAt(0).seedState, SS::Worm);
  // Stands for all three worms having been taken. The worm already out still finishes and hides,
  // but no other follows and the schedule ends.
  CurrentLevel().wormCounter = 0;
  Frames(100);
  EXPECT_EQ(SeedAt(0).seedState, SS::Default);
  EXPECT_FALSE(CurrentLevel().wormSchedule.IsRunning());
}

TEST_F(LevelModel, TakeSeedLeavesALoosePieceWhereThePictureWas) {
  engine_.RegisterScene("Bare", 20, [] {});
  engine_.LoadSceneNow("Bare");
  auto* fruit = engine::GameObject::Create("Fruit");
  fruit->transform().SetLocalScale({2, 2, 1});
  fruit->transform().SetPosition({1, 1, 0});
  Seed* seed = MakeTestSeed("S", &fruit->transform(), {2, 3, 0});
  seed->InitType(ST::Bad);
  engine::GameObject* piece = seed->TakeSeed();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->transform().parent(), nullptr);
  EXPECT_EQ(piece->name(), "Bad");
  // The loose piece keeps its place in the world, and the fruit's scale of 2 moves into its own
  // local scale, so the picture neither jumps nor shrinks when it loses its parent.
  EXPECT_EQ(piece->transform().position(), (engine::Vector3{2, 3, 0}));
  EXPECT_EQ(piece->transform().localScale(), (engine::Vector3{2, 2, 1}));
  EXPECT_EQ(seed->seedState, SS::Eaten);
  EXPECT_TRUE(Shown(*seed, "EatenBad"));

  Seed* withUfo = MakeTestSeed("U", &fruit->transform(), {});
  withUfo->InitType(ST::UFO);
  engine::SkeletonAnimation* ufo = withUfo->TakeUFO();
  ASSERT_NE(ufo, nullptr);
  EXPECT_EQ(ufo->transform().parent(), nullptr);
  EXPECT_TRUE(ufo->gameObject()->activeSelf());
  // The seed gives up its reference along with the object.
  EXPECT_FALSE(withUfo->UFO);
}

TEST_F(LevelModel, SliceSeedTakesItsShapeAndHitRadiusFromTheOutline) {
  engine_.RegisterScene("Bare", 20, [] {});
  engine_.LoadSceneNow("Bare");
  Seed* seed = MakeTestSeed("Slice", nullptr, {});
  auto mesh = [&](const char* name) {
    return engine::GameObject::Create(name, &seed->transform())->AddComponent<engine::MeshRenderer>();
  };
  seed->mesh = mesh("Mesh");
  seed->meshBad = mesh("MeshBad");
  seed->meshEaten = mesh("MeshEaten");
  seed->meshColor = mesh("MeshColor");
  const std::vector<engine::Vector3> outline = {{0, 0}, {1, 0}, {0, 1}, {2.8f, 0}};
  const std::vector<engine::Vector3> overlay = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {1, 1}};
  seed->SetLinePositions(outline, overlay);
  EXPECT_FLOAT_EQ(seed->meshSize, 1.0f);
  // The two middle corners change places on the way into the mesh: 0, 2, 1, 3.
  const std::vector<engine::Vector3> order = {outline[0], outline[2], outline[1], outline[3]};
  EXPECT_EQ(seed->mesh->mesh.vertices, order);
  EXPECT_EQ(seed->meshBad->mesh.vertices, order);
  // The eaten mesh is built from the overlay. Corner 3 is not moved by the swap, so it can be
  // compared directly.
  EXPECT_EQ(seed->meshEaten->mesh.vertices[3], overlay[3]);
  // The largest value on each axis, taken from different corners: x from the fourth, y from the
  // third.
  EXPECT_EQ(seed->mesh->mesh.boundsMax, (engine::Vector3{2.8f, 1, 0}));
  EXPECT_FLOAT_EQ(seed->HowIsPointIn({0.5f, 0, 0}), 0.5f);
  // Fewer than four corners is refused and leaves the shape alone.
  seed->SetLinePositions({{9, 9}}, {});
  EXPECT_EQ(seed->mesh->mesh.vertices, order);
}

TEST_F(LevelModel, SetLayerPutsTheBackgroundOneBelow) {
  engine_.RegisterScene("Bare", 20, [] {});
  engine_.LoadSceneNow("Bare");
  Seed* seed = MakeTestSeed("S", nullptr, {});
  seed->background =
      engine::GameObject::Create("Bg", &seed->transform())->AddComponent<engine::SpriteRenderer>();
  // eatenGood is a game object, not a renderer like good and bad, so it needs a sprite before
  // SetLayer for its order to be checked.
  seed->eatenGood->AddComponent<engine::SpriteRenderer>();
  seed->SetLayer(7);
  EXPECT_EQ(seed->good->sortingOrder, 7);
  EXPECT_EQ(seed->bad->sortingOrder, 7);
  EXPECT_EQ(seed->eatenBad->sortingOrder, 7);
  EXPECT_EQ(seed->eatenGood->GetComponent<engine::SpriteRenderer>()->sortingOrder, 7);
  EXPECT_EQ(seed->background->sortingOrder, 6);
}

}  // namespace
