/*
 * Checks the bird of a running level: its animations and sounds per weapon, its skin, its glide
 * back to the holder, and the trail of pictures behind it. StartAs starts a level with the wanted
 * fruit, puts the weapon on and returns the current Hen, whose methods the tests then call
 * directly. Track 1 of the body carries the run loop, and gun shots play on track 0 beneath it.
 * Results are read from the body's tracks, from play counts and from the transform. Frames last
 * 0.125 s, so waits and movement come out as exact steps.
 */
#include "level/hen.h"

#include "level_run_fixture.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/gfx/render_texture.h"
#include "engine/present/picture_renderer.h"
#include "frame/music_manager.h"
#include "menus/skin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using FT = Level::FruitType;

class HenTest : public LevelRunTest {
 protected:
  // The level comes first, then the weapon, and the bird is looked up last, so the reference
  // belongs to the level just started.
  Hen& StartAs(WeaponType weapon, FT fruit = FT::Corn) {
    TestRingConfig config;
    config.fruitType = fruit;
    StartLevel(config);
    WearWeapon(weapon);
    return *Hen::Instance();
  }
  // Looks the bird up on each call, so it follows the level started last.
  engine::SkeletonAnimation& Body() { return *Hen::Instance()->body; }
  // A missing sound gives -1 before and after, so its difference is 0 and a weapon that should use
  // it fails the check.
  static int Plays(const engine::Ref<engine::AudioSource>& s) { return s ? s->playCount() : -1; }
};

// What each operation plays, per weapon: the animation, its track, and whether the run
// loop is queued after it on that track; plus the run loop and the shot sound.
struct WeaponRow {
  // The fields stand in the order in which the table below fills them.
  WeaponType weapon;
  const char* runLoop;
  struct Play {
    int track;
    const char* name;
    bool thenRun;
  } attack, take, fail, failFly;
  engine::Ref<engine::AudioSource> Hen::*shot;  // nullptr: the weapon makes no sound
};

// Beak and knife attacks replace the run on track 1 and so queue it again. Gun attacks use track 0
// and need no queue. Failures take over track 1 and leave nothing after them. The beak alone has a
// different animation for each of the four operations.
const std::vector<WeaponRow> kWeapons = {
    {WT_Beak,
     "run",
     {1, "jump", true},
     {1, "jump_empty", true},
     {1, "jump_fail", false},
     {1, "jump_fly", false},
     nullptr},
    {WT_Knife,
     "run_knife",
     {1, "run_knife_attack", true},
     {1, "run_knife_attack", true},
     {1, "run_knife_fail", false},
     {1, "run_knife_fail", false},
     nullptr},
    {WT_Rifle,
     "run_ak47",
     {0, "run_ak47_attack", false},
     {0, "run_ak47_attack", false},
     {1, "run_ak47_fail", false},
     {1, "run_ak47_fail", false},
     &Hen::AK47Sound},
    {WT_Pistol,
     "run_glock",
     {0, "run_glock_attack", false},
     {0, "run_glock_attack", false},
     {1, "run_glock_fail", false},
     {1, "run_glock_fail", false},
     &Hen::glockSound},
    {WT_ShotGun,
     "run_shotgun",
     {0, "run_shotgun_attack", false},
     {0, "run_shotgun_attack", false},
     {1, "run_shotgun_fail", false},
     {1, "run_shotgun_fail", false},
     &Hen::shotgunSound},
};

TEST_F(HenTest, EveryWeaponPlaysItsAnimationsOnTheirTracksWithItsShot) {
  const std::vector<engine::Ref<engine::AudioSource> Hen::*> shots = {&Hen::AK47Sound, &Hen::glockSound,
                                                                      &Hen::shotgunSound};
  for (const WeaponRow& row : kWeapons) {
    SCOPED_TRACE(row.runLoop);
    Hen& hen = StartAs(row.weapon);

    // The plain run is checked first: it loops on track 1 and has nothing waiting behind it.
    hen.Run();
    EXPECT_EQ(Body().Current(1).name, row.runLoop);
    EXPECT_TRUE(Body().Current(1).loop);
    EXPECT_TRUE(Body().Queued(1).empty());

    const std::vector<std::pair<const char*, WeaponRow::Play>> ops = {
        {"Attack", row.attack}, {"TakeWorn", row.take}, {"Fail", row.fail}, {"FailFly", row.failFly}};
    for (const auto& [op, expected] : ops) {
      SCOPED_TRACE(op);
      // Starts the run again, because the operation before may have left a failure on track 1; the
      // gun check below needs the loop there.
      hen.Run();
      std::vector<int> before;
      // Play counts keep growing over the loop, so each operation is judged by the difference it
      // makes.
      for (auto shot : shots) before.push_back(Plays(hen.*shot));

      const std::string name = op;
      if (name == "Attack") hen.Attack();
      if (name == "TakeWorn") hen.TakeWorn();
      if (name == "Fail") hen.Fail();
      if (name == "FailFly") hen.FailFly();

      EXPECT_EQ(Body().Current(expected.track).name, expected.name);
      EXPECT_FALSE(Body().Current(expected.track).loop);
      const std::vector<std::string_view> queued = Body().Queued(expected.track);
      if (expected.thenRun) {
        // Equality with a one-entry list also rules out a loop queued twice.
        EXPECT_EQ(queued, std::vector<std::string_view>{row.runLoop});
      } else {
        EXPECT_TRUE(queued.empty());
      }
      // A gun shot plays under the run, which goes on on track 1.
      if (expected.track == 0) {
        EXPECT_EQ(Body().Current(1).name, row.runLoop);
      }
      for (size_t i = 0; i < shots.size(); ++i) {
        // A gun's own sound plays once in each of the four operations, the failures included. With
        // a null shot no entry matches, so the beak and the knife expect 0 from all three.
        EXPECT_EQ(Plays(hen.*shots[i]) - before[i], shots[i] == row.shot ? 1 : 0) << "shot sound " << i;
      }
    }
  }
}

TEST_F(HenTest, OnlyTheBeakRunsThroughWaterOnAWatermelon) {
  const struct {
    WeaponType weapon;
    FT fruit;
    const char* runLoop;
  } cases[] = {
      {WT_Beak, FT::Watermelon, "run_water"},      {WT_Beak, FT::Corn, "run"},
      {WT_Rifle, FT::Watermelon, "run_ak47"},      {WT_Knife, FT::Watermelon, "run_knife"},
      {WT_ShotGun, FT::Watermelon, "run_shotgun"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runLoop);
    Hen& hen = StartAs(c.weapon, c.fruit);
    hen.Run();
    EXPECT_EQ(Body().Current(1).name, c.runLoop);
    // The beak's track has to return to the loop of its fruit: run_water on a watermelon, plain
    // run on corn.
    hen.TakeWorn();
    if (c.weapon == WT_Beak) {
      EXPECT_EQ(Body().Queued(1), std::vector<std::string_view>{c.runLoop});
    }
  }
}

TEST_F(HenTest, FailureEventsPlayTheFailAndACough) {
  Hen& hen = StartAs(WT_Beak);
  // The coughs are summed over the list, so it does not matter which of them plays.
  int coughs = 0;
  for (const auto& c : hen.coughSounds) coughs += c->playCount();
  const int fails = hen.failSound->playCount();
  hen.Fail();
  Frames(24);  // three seconds: the whole failure animation
  int coughsAfter = 0;
  for (const auto& c : hen.coughSounds) coughsAfter += c->playCount();
  // At least one is asked for, so a sound that plays more than once during the animation also
  // passes.
  EXPECT_GE(hen.failSound->playCount() - fails, 1);
  EXPECT_GE(coughsAfter - coughs, 1);
}

TEST_F(HenTest, SetSkinDressesTheBody) {
  Hen& hen = StartAs(WT_Beak);
  hen.SetSkin("army_chick");
  EXPECT_EQ(Body().skeleton().SkinName(), "army_chick");
  // Captures from here on, so the line found below belongs to the unknown name. That name is
  // logged and the skin stays as it was.
  engine::LogCapture log;
  hen.SetSkin("no_such_bird");
  EXPECT_EQ(Body().skeleton().SkinName(), "army_chick");
  EXPECT_TRUE(log.AnyLineHas("no_such_bird"));
}

TEST_F(HenTest, GlidesAndTurnsTowardTheHolderAtFixedSpeeds) {
  // One frame is 0.125 s: a step of 0.625 units and a turn of 22.5 degrees.
  const struct {
    const char* what;
    engine::Vector3 from, after1, after2;
    float angle, angle1, angle2;
  } cases[] = {
      {"far on a diagonal", {3, 4, 0}, {2.625f, 3.5f, 0}, {2.25f, 3, 0}, 100, 77.5f, 55},
      {"closer than a step lands", {0.375f, 0, 0}, {0, 0, 0}, {0, 0, 0}, -30, -7.5f, 0},
      {"the short way round", {0, -1, 0}, {0, -0.375f, 0}, {0, 0, 0}, 300, -37.5f, -15},
      {"a step exactly lands on the second", {0, 0.625f, 0}, {0, 0, 0}, {0, 0, 0}, 22.5f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hen& hen = StartAs(WT_Beak);
    // Position and angle are local to the holder, so without a parent the numbers would mean
    // something else.
    ASSERT_NE(hen.transform().parent(), nullptr);
    hen.transform().SetLocalPosition(c.from);
    hen.transform().SetLocalRotation(c.angle);
    Frames(1);
    EXPECT_NEAR(hen.transform().localPosition().x, c.after1.x, 1e-5f);
    EXPECT_NEAR(hen.transform().localPosition().y, c.after1.y, 1e-5f);
    EXPECT_NEAR(hen.transform().localRotation(), c.angle1, 1e-4f);
    Frames(1);
    EXPECT_NEAR(hen.transform().localPosition().x, c.after2.x, 1e-5f);
    EXPECT_NEAR(hen.transform().localPosition().y, c.after2.y, 1e-5f);
    EXPECT_NEAR(hen.transform().localRotation(), c.angle2, 1e-4f);
  }
}

TEST_F(HenTest, StandsStillAtTheOriginAndWhilePaused) {
  Hen& hen = StartAs(WT_Beak);
  ASSERT_NE(hen.transform().parent(), nullptr);
  hen.transform().SetLocalPosition({0, 0, 0});
  hen.transform().SetLocalRotation(0);
  // One second at rest must leave exact zeros, hence no tolerance in the comparisons.
  Frames(8);
  EXPECT_EQ(hen.transform().localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(hen.transform().localRotation(), 0.0f);

  Gameplay::Instance()->Pause();
  hen.transform().SetLocalPosition({1, 0, 0});
  hen.transform().SetLocalRotation(45);
  // Unpaused, 0.5 s would be enough to cover the one unit in 0.2 s and the 45 degrees in 0.25 s.
  Frames(4);
  EXPECT_EQ(hen.transform().localPosition(), engine::Vector3(1, 0, 0));
  EXPECT_EQ(hen.transform().localRotation(), 45.0f);
}

TEST_F(HenTest, TrailTakesTheSlotsInTurnOnRealTimeAndResumesWhereItStood) {
  Hen& hen = StartAs(WT_Beak);
  ASSERT_EQ(hen.trailParticles.size(), hen.henPhotos.size());
  const size_t slots = hen.trailParticles.size();
  // With a single slot the first and the last would be the same, and slots - 2 would not be a
  // valid index.
  ASSERT_GE(slots, 2u);
  auto plays = [&] {
    std::vector<int> p;
    for (const auto& t : hen.trailParticles) p.push_back(t->playCount());
    return p;
  };
  MusicManager* music = MusicManager::GetInstance();

  InFrame([&] { hen.SetTrailActive(true); });
  EXPECT_TRUE(hen.trailCamera->gameObject()->activeSelf());
  EXPECT_EQ(music->pitch(), 3.0f);
  EXPECT_EQ(Body().timeScale, 3.0f);
  // A freeze halves game time; the trail keeps its real-time pace of one slot per frame.
  engine_.SetTimeScale(0.5f);
  Frames(static_cast<int>(slots) - 1);
  // The counter names the slot to use next, while the camera still points at the one just used.
  // With 5 slots, 4 frames give counter 4, picture 3 and plays 1, 1, 1, 1, 0.
  EXPECT_EQ(hen.GetTrailCounter(), static_cast<int>(slots) - 1);
  EXPECT_EQ(hen.trailCamera->targetTexture, hen.henPhotos[slots - 2]);
  std::vector<int> expected(slots, 1);
  expected.back() = 0;
  EXPECT_EQ(plays(), expected);

  // Switching off stops the slots and restores both speeds to 1, but keeps the counter, so the
  // trail does not start over at the first slot.
  InFrame([&] { hen.SetTrailActive(false); });
  Frames(4);
  EXPECT_EQ(plays(), expected);
  EXPECT_EQ(hen.GetTrailCounter(), static_cast<int>(slots) - 1);
  EXPECT_FALSE(hen.trailCamera->gameObject()->activeSelf());
  EXPECT_EQ(music->pitch(), 1.0f);
  EXPECT_EQ(Body().timeScale, 1.0f);

  // On again: the last slot first, then round to the first.
  InFrame([&] { hen.SetTrailActive(true); });
  Frames(2);
  // With 5 slots the two frames use slot 4 and then slot 0, which gives plays 2, 1, 1, 1, 1 and
  // leaves the counter at 1.
  expected.back() = 1;
  expected.front() = 2;
  EXPECT_EQ(plays(), expected);
  EXPECT_EQ(hen.GetTrailCounter(), 1);
  EXPECT_EQ(hen.trailCamera->targetTexture, hen.henPhotos[0]);
}

// Each slot's ghost shows the picture the trail camera took for it: the bird alone, on
// nothing (the world around it and the ghosts themselves are culled).
TEST_F(HenTest, TrailPicturesHoldTheBirdOnAClearGround) {
  // Set up before the trail starts, so that the camera's pictures are drawn from the first slot
  // on.
  engine::PictureRenderer pictures(engine_);
  Hen& hen = StartAs(WT_Beak);
  InFrame([&] { hen.SetTrailActive(true); });
  // One slot is used per frame, so this many frames fill each picture once.
  Frames(static_cast<int>(hen.henPhotos.size()));
  for (size_t i = 0; i < hen.henPhotos.size(); ++i) {
    const engine::RenderTexture* picture = engine::RenderTexture::Find(hen.henPhotos[i]);
    ASSERT_NE(picture, nullptr) << hen.henPhotos[i];
    ASSERT_TRUE(picture->rendered()) << hen.henPhotos[i];
    EXPECT_EQ(hen.trailParticles[i]->texture, hen.henPhotos[i]);
    const engine::RgbaImage& image = picture->image();
    // Alpha tells bird from ground: nearly opaque in the middle, exactly 0 in the four corners,
    // where any background would show.
    EXPECT_GT(image.At(image.width / 2, image.height / 2).a, 200) << "the bird in the middle of " << i;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{image.width - 1, 0}, std::pair{0, image.height - 1},
                               std::pair{image.width - 1, image.height - 1}})
      EXPECT_EQ(image.At(x, y).a, 0) << "corner " << x << "," << y << " of " << i;
  }
}

TEST_F(HenTest, FogAndBadPshikFollowTheCalls) {
  Hen& hen = StartAs(WT_Rifle);
  hen.SetFogEnabled(true);
  EXPECT_TRUE(hen.fog->activeSelf());
  hen.SetFogEnabled(false);
  EXPECT_FALSE(hen.fog->activeSelf());
  // Compared with the count before the call, so earlier plays do not matter and one call must add
  // exactly one.
  const int before = hen.badPshik->playCount();
  hen.BadPshik();
  EXPECT_EQ(hen.badPshik->playCount(), before + 1);
}

}  // namespace
