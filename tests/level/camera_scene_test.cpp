/*
 * Steps the engine frame by frame and checks what surrounds play in a level: camera pushes and
 * framing, backgrounds, and small components that move, destroy or spawn objects. A test either
 * builds a few bare objects or brings up the level scene through StartLevel or EnterScene, then
 * reads transforms, active flags, animations and audio sources. Calls that must happen in the
 * middle of a frame go through InFrame. Components that act once a frame runs need a Step between
 * setup and check, while those that act on being enabled are built under an inactive object and
 * then switched on. The scene's singletons are fetched after the scene is up, never before.
 */
#include "level_run_fixture.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/random.h"
#include "engine/gfx/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "frame/music_manager.h"
#include "level/background_switcher.h"
#include "level/camera_behavior.h"
#include "level/disappear_in_some_time.h"
#include "level/do_not_rotate.h"
#include "level/fill_scaler.h"
#include "level/fire.h"
#include "level/step_spawner.h"
#include "level/ui.h"
#include "level/update_screen.h"
#include "level/y_animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

class SceneEffects : public LevelRunTest {
 protected:
  // Objects already marked for destruction are skipped, because they can still stand in the
  // engine's list. The comparison yields a bool, so each match adds 1 to the count.
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (const auto& o : engine_.objects()) n += o->name() == name && !o->isDestroying();
    return n;
  }
};

TEST_F(SceneEffects, RestartDuringAFreezeLeavesNormalTimeAndPitch) {
  Gameplay& g = StartLevel({.seeds = {{Seed::SeedType::Good, {0, 0, 0}}}});
  InFrame([&] { g.StartFreeze(); });
  MusicManager* music = MusicManager::GetInstance();
  ASSERT_NE(music, nullptr);
  ASSERT_EQ(engine_.timeScale(), 0.5f);
  ASSERT_EQ(music->music->pitch, 0.8f);

  // The Ref turns false once the old Gameplay is destroyed, which is how the loop below learns
  // that the scene was reloaded. After that the plain reference g must not be touched. The limit
  // of 40 steps turns a reload that never comes into a failure instead of an endless loop.
  engine::Ref<Gameplay> old = &g;
  InFrame([&] { g.Restart(RT_Gameplay); });
  for (int i = 0; i < 40 && old; ++i) engine_.Step();
  ASSERT_FALSE(old) << "the scene never reloaded";
  engine_.RunFrames(3);
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  // The music manager outlives the reload, so the pointer taken before it still holds. Its own
  // pitch and that of both audio sources are checked, since a slowed source could remain even when
  // the manager reports 1.
  EXPECT_EQ(music->pitch(), 1.0f);
  EXPECT_EQ(music->music->pitch, 1.0f);
  EXPECT_EQ(music->fogmusic->pitch, 1.0f);
  EXPECT_TRUE(music->music->isPlaying());
}

// Angle 0 swings along x only, twice, fading, and lands exactly where it began.
TEST_F(SceneEffects, PushAlongZeroDegreesMovesOnlyInXAndEndsAtItsStart) {
  EnterScene();
  engine_.SetFixedDeltaTime(0.01);
  CameraBehavior* camera = CameraBehavior::Instance();
  ASSERT_NE(camera, nullptr);
  const Vector3 start{0.25f, -1.5f, -10};
  camera->transform().SetPosition(start);
  InFrame([&] { camera->Push(0); });
  // The camera's animator stays off for the length of the push and must be on again as soon as
  // IsPushing turns false.
  EXPECT_FALSE(camera->animator->enabled());
  std::vector<float> xs;
  for (int i = 0; i < 40 && camera->IsPushing(); ++i) {
    engine_.Step();
    const Vector3 p = camera->transform().position();
    // Exact equality is meant here: at angle 0 the sine is exactly zero, so no rounding may leak
    // into y, and z takes no part in a push.
    EXPECT_EQ(p.y, start.y);
    EXPECT_EQ(p.z, start.z);
    xs.push_back(p.x - start.x);
  }
  ASSERT_FALSE(camera->IsPushing());
  EXPECT_EQ(camera->transform().position().x, start.x);
  EXPECT_TRUE(camera->animator->enabled());
  // 0.2 s at 0.01 s frames (the first step came in the calling frame), with swings both ways.
  EXPECT_GE(xs.size(), 19u);
  // 0.2 / 0.01 gives 20 steps; one step of slack either way allows for rounding in the summed
  // time.
  EXPECT_LE(xs.size(), 21u);
  const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  EXPECT_GT(*hi, 0.2f);
  EXPECT_LT(*lo, -0.1f);
  EXPECT_LE(*hi, 0.5f);
}

TEST_F(SceneEffects, PushAlongNinetyDegreesMovesInYAndAPushMidwayKeepsTheRestPlace) {
  EnterScene();
  CameraBehavior* camera = CameraBehavior::Instance();
  ASSERT_NE(camera, nullptr);
  engine_.SetFixedDeltaTime(0.025);
  const Vector3 start = camera->transform().position();
  InFrame([&] { camera->Push(90); });
  engine_.Step();
  // The cosine of 90 degrees is not exactly zero in floating point, so x gets a tiny tolerance
  // here where the test for angle 0 demands equality on the idle axis.
  EXPECT_NEAR(camera->transform().position().x, start.x, 1e-6f);
  EXPECT_GT(std::abs(camera->transform().position().y - start.y), 0.1f);
  // This second push begins while the camera is more than 0.1 away from its rest place. If it took
  // the current position as its start, the camera would settle there and the final exact check on
  // y would fail.
  InFrame([&] { camera->Push(90); });
  for (int i = 0; i < 20 && camera->IsPushing(); ++i) engine_.Step();
  EXPECT_EQ(camera->transform().position().y, start.y);
}

TEST_F(SceneEffects, TallScreenRulesApplyAboveTwoToOne) {
  struct Case {
    int width, height;
    bool tall;
  };
  // The limit itself is not tall: 2160 / 1080 is exactly 2, and a single pixel more, 2161,
  // switches the rules on.
  const Case cases[] = {{1080, 2400, true}, {1080, 2160, false}, {1080, 1920, false}, {1080, 2161, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The size is set before the scene is entered, so that the camera, background and margins
    // start out with it.
    engine_.SetScreenSize(c.width, c.height);
    EnterScene();
    CameraBehavior* camera = CameraBehavior::Instance();
    ASSERT_NE(camera, nullptr);
    // The view and the background grow by the same factor: 6.0869565 / 5 and 812 / 667 are both
    // about 1.2174, so the picture covers the same share of a tall screen as of a normal one.
    EXPECT_FLOAT_EQ(camera->camera->orthographicSize, c.tall ? 6.0869565f : 5.0f);
    const Vector3 scale = BackgroundSwitcher::Instance()->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.tall ? 812.0f / 667.0f : 1.0f);
    EXPECT_FLOAT_EQ(scale.y, scale.x);
    EXPECT_FLOAT_EQ(scale.z, scale.x);
    UI* ui = UI::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->uiMargins->offsetMax().y, c.tall ? -100.0f : 0.0f);
    EXPECT_EQ(ui->uiMargins->offsetMin().y, c.tall ? 250.0f : 170.0f);
    // Only a tall screen makes the canvas follow the width.
    auto* scaler = ui->GetComponent<engine::ui::CanvasScaler>();
    // 0.5 is a marker that differs from the 0 a tall screen must write, so the check can tell a
    // value left alone from one that was set.
    scaler->SetMatchWidthOrHeight(0.5f);
    ui->UpdateMargins();
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.tall ? 0.0f : 0.5f);
  }
}

TEST_F(SceneEffects, FillScalerStretchesOnlyScreensThatAreNot9By16) {
  struct Case {
    int width, height;
    Vector3 scale;
  };
  const Vector3 s{2, 3, 1};
  // The scale is multiplied, not replaced, and only one axis changes. At 1440x1920 the aspect is
  // 0.75, and 0.75 / 0.5625 = 1.333 takes x from 2 to 2.667. At 1080x2400 it is 0.45, a ratio of
  // 0.8, and y goes from 3 to 3 / 0.8 = 3.75.
  const Case cases[] = {
      {1080, 1920, s},
      {720, 1280, s},
      {1440, 2560, s},                              // exactly 0.5625
      {1440, 1920, {2 * 0.75f / 0.5625f, 3, 1}},    // wider
      {1080, 2400, {2, 3 / (0.45f / 0.5625f), 1}},  // taller
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine_.SetScreenSize(c.width, c.height);
    auto* o = GameObject::Create("Picture");
    o->transform().SetLocalScale(s);
    o->AddComponent<FillScaler>();
    engine_.Step();
    const Vector3 got = o->transform().localScale();
    EXPECT_FLOAT_EQ(got.x, c.scale.x);
    EXPECT_FLOAT_EQ(got.y, c.scale.y);
    EXPECT_EQ(got.z, 1.0f);
    engine_.Step();  // once, at start only
    EXPECT_FLOAT_EQ(o->transform().localScale().x, c.scale.x);
    engine::Destroy(o);
  }
}

TEST_F(SceneEffects, FeedingBackgroundCyclesThroughTheList) {
  auto* switcher = GameObject::Create("Backgrounds")->AddComponent<BackgroundSwitcher>();
  std::vector<GameObject*> pictures;
  for (int i = 0; i < 3; ++i) {
    pictures.push_back(GameObject::Create("Feeding" + std::to_string(i), &switcher->transform()));
    switcher->feedingBackgrounds.push_back(pictures.back());
  }
  struct Case {
    int level, shown;
  };
  // With three pictures, level 7 shows 7 mod 3 = 1 and level 5 shows 2. Level -1 must wrap round
  // to the last picture; the plain % operator would give -1 there, which is no valid index.
  const Case cases[] = {{7, 1}, {0, 0}, {3, 0}, {5, 2}, {-1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    switcher->SetFeedingLevelBackground(c.level);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pictures[static_cast<size_t>(i)]->activeSelf(), i == c.shown) << i;
  }
}

TEST_F(SceneEffects, LevelShowsItsFruitBackgroundAndFogShowsOnlyFog) {
  StartLevel({.seeds = {{Seed::SeedType::Good, {0, 0, 0}}}, .fruitType = Level::FruitType::Garnet});
  BackgroundSwitcher* switcher = BackgroundSwitcher::Instance();
  ASSERT_NE(switcher, nullptr);
  ASSERT_EQ(switcher->backgrounds.size(), 13u);
  // The fruit type serves as the index into the list, and Garnet stands at 3.
  for (size_t i = 0; i < switcher->backgrounds.size(); ++i)
    EXPECT_EQ(switcher->backgrounds[i]->activeSelf(), i == 3) << i;
  EXPECT_FALSE(switcher->fog->activeSelf());

  // The visible picture is switched off by hand first, so the checks below show that fog brings up
  // no fruit background, not that the call hides an earlier one.
  switcher->backgrounds[3]->SetActive(false);
  switcher->SetBackground(Level::FruitType::Durian, true);
  EXPECT_TRUE(switcher->fog->activeSelf());
  for (const auto& b : switcher->backgrounds) EXPECT_FALSE(b->activeSelf());

  // The capture has to exist before the call to catch its message. Type 40 lies beyond the 13
  // backgrounds and must be reported by number.
  engine::LogCapture log;
  switcher->SetBackground(static_cast<Level::FruitType>(40), false);
  EXPECT_TRUE(log.AnyLineHas("no background for fruit type 40"));
}

TEST_F(SceneEffects, DisappearInSomeTimeDestroysItsObjectAfterTheDelay) {
  // 0.375 s at 0.125 s frames: started in the first frame, gone at the end of the fourth.
  engine::Ref<GameObject> o = GameObject::Create("Puff");
  // The delay is set in the setup callback, so it is in place before the component starts
  // counting.
  o->AddComponent<DisappearInSomeTime>([](DisappearInSomeTime& d) { d.disappearTime = 0.375f; });
  engine_.RunFrames(3);
  EXPECT_TRUE(o);
  engine_.Step();
  EXPECT_FALSE(o);
}

TEST_F(SceneEffects, DoNotRotateStaysUprightUnderATurningParent) {
  auto* parent = GameObject::Create("Spinner");
  auto* child = GameObject::Create("Label", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  child->AddComponent<DoNotRotate>();
  struct Turn : engine::Component {
    void Update() override { transform().Rotate(30); }
  };
  // Turn is added after DoNotRotate, yet the child's angle is checked at the end of the same
  // frame. The correction must therefore land after the parent has turned; one made a frame late
  // would read 30 degrees. The child still travels with its parent: after two frames it stands at
  // 60 degrees, near (0.5, 0.866).
  parent->AddComponent<Turn>();
  for (int i = 1; i <= 4; ++i) {
    engine_.Step();
    EXPECT_NEAR(child->transform().rotation(), 0.0f, 1e-4f);
    const float a = 30.0f * static_cast<float>(i) * engine::kDeg2Rad;
    EXPECT_NEAR(child->transform().position().x, std::cos(a), 1e-5f);
    EXPECT_NEAR(child->transform().position().y, std::sin(a), 1e-5f);
  }
}

TEST_F(SceneEffects, YAnimatorBobsAboutItsRestPosition) {
  auto* parent = GameObject::Create("Holder");
  auto* o = GameObject::Create("Hint", &parent->transform());
  o->transform().SetLocalPosition({1, 2, 0});
  auto* bob = o->AddComponent<YAnimator>([](YAnimator& y) {
    y.yOffset = 0.5f;
    y.speed = 4;
  });
  engine_.Step();  // starts and takes its first step
  for (int i = 1; i <= 6; ++i) {
    // The first step was already taken above, so round 1 only checks: the phase is 0.125 * 4 = 0.5
    // and y is 2 + 0.5 * sin(0.5), about 2.24.
    if (i > 1) engine_.Step();
    const float phase = 0.125f * 4 * static_cast<float>(i);
    EXPECT_FLOAT_EQ(bob->passedTime, phase);
    EXPECT_EQ(o->transform().localPosition().x, 1.0f);
    EXPECT_NEAR(o->transform().localPosition().y, 2 + 0.5f * std::sin(phase), 1e-5f);
  }
  // Moving the parent up by 10 puts the rest height at 10 + 2 = 12 in world space. A bob that
  // wrote world positions would pull the object back to about 2.
  parent->transform().SetPosition({0, 10, 0});
  engine_.Step();
  EXPECT_NEAR(o->transform().position().y, 12 + 0.5f * std::sin(bob->passedTime), 1e-4f);
}

TEST_F(SceneEffects, FireStartsEveryFlameLoopingAtItsOwnPhase) {
  // A fixed seed makes the random phases repeat from run to run, so the checks that they differ
  // cannot fail by chance.
  engine::Random::InitState(11);
  auto* fire = GameObject::Create("Fire");
  // The object stays inactive until the flames and Fire are attached, so that the first enabling
  // finds all four flames.
  fire->SetActive(false);
  std::vector<engine::SkeletonAnimation*> flames;
  for (int i = 0; i < 4; ++i) {
    flames.push_back(GameObject::Create("Flame" + std::to_string(i), &fire->transform())
                         ->AddComponent<engine::SkeletonAnimation>(
                             [](engine::SkeletonAnimation& s) { s.skeletonName = "fire"; }));
  }
  fire->AddComponent<Fire>();
  std::set<float> firstPhases;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fire->SetActive(true);
    std::set<float> phases;
    for (engine::SkeletonAnimation* flame : flames) {
      EXPECT_EQ(flame->Current(0).name, "animation");
      EXPECT_TRUE(flame->Current(0).loop);
      const float t = flame->state().GetCurrent(0).TrackTime();
      EXPECT_GE(t, 0.0f);
      EXPECT_LT(t, 1.0f);
      phases.insert(t);
    }
    EXPECT_EQ(phases.size(), flames.size());  // no two in step
    if (round == 0) {
      firstPhases = phases;
    } else {
      EXPECT_NE(phases, firstPhases);  // each enable deals new phases
    }
    fire->SetActive(false);
  }
}

TEST_F(SceneEffects, StepSpawnerLeavesAPrintPerStepEventUnlessThePlayIsPaused) {
  engine_.RegisterTemplate("Footprint",
                           [](engine::Transform* parent) { return GameObject::Create("Footprint", parent); });
  struct Case {
    bool inPausedLevelScene;
  };
  // The unpaused case leaves footprints behind, and the paused one expects to count none, so
  // entering the scene must clear them away first.
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.inPausedLevelScene);
    if (c.inPausedLevelScene) {
      EnterScene();  // the level run waits on the start screen: paused
      ASSERT_TRUE(Gameplay::Instance()->IsPaused());
    }
    auto* bird = GameObject::Create("Bird");
    bird->transform().SetPosition({2, -3, 0});
    bird->transform().SetRotation(40);
    auto* skeleton = bird->AddComponent<engine::SkeletonAnimation>(
        [](engine::SkeletonAnimation& s) { s.skeletonName = "bird"; });
    auto* sound = GameObject::Create("StepSound", &bird->transform())
                      ->AddComponent<engine::AudioSource>([](engine::AudioSource& s) { s.clip = "step"; });
    bird->AddComponent<StepSpawner>([&](StepSpawner& s) {
      s.skeletonAnimation = skeleton;
      s.stepTemplate = "Footprint";
      s.stepSound = sound;
      s.stepEvent = "shot";
    });
    int events = 0;
    // This listener counts the events independently of the spawner, so the expected number of
    // prints comes from the animation itself and not from a fixed figure.
    skeleton->state().AddEventListener("shot",
                                       [&](engine::TrackEntry, const engine::EventData&) { ++events; });
    engine_.Step();  // the spawner starts listening
    skeleton->SetAnimation(0, "run_ak47_attack", true);
    engine_.RunFrames(8);
    // Without enough events the paused case would pass with nothing to suppress.
    ASSERT_GT(events, 3);
    const int expected = c.inPausedLevelScene ? 0 : events;
    EXPECT_EQ(CountNamed("Footprint"), expected);
    EXPECT_EQ(sound->playCount(), expected);
    for (const auto& o : engine_.objects()) {
      if (o->name() != "Footprint") continue;
      EXPECT_EQ(o->transform().position().x, 2.0f);
      EXPECT_EQ(o->transform().position().y, -3.0f);
      // The bird faces 40 degrees and a print may deviate by up to 10 either way, hence 30 to 50
      // with a little room for rounding.
      EXPECT_GE(o->transform().rotation(), 30.0f - 1e-4f);
      EXPECT_LE(o->transform().rotation(), 50.0f + 1e-4f);
    }
  }
}

TEST_F(SceneEffects, StepSpawnerFollowsASkeletonThatWasReset) {
  engine_.RegisterTemplate("Footprint",
                           [](engine::Transform* parent) { return GameObject::Create("Footprint", parent); });
  auto* bird = GameObject::Create("Bird");
  auto* skeleton = bird->AddComponent<engine::SkeletonAnimation>(
      [](engine::SkeletonAnimation& s) { s.skeletonName = "bird"; });
  // No stepSound is assigned here, so the spawner also has to manage without one.
  bird->AddComponent<StepSpawner>([&](StepSpawner& s) {
    s.skeletonAnimation = skeleton;
    s.stepTemplate = "Footprint";
    s.stepEvent = "shot";
  });
  engine_.Step();
  skeleton->ResetSkeleton();  // a new state: the old listener went with the old one
  // This frame lets the spawner notice the new state and listen to it before the animation starts.
  // The clip plays once and must leave exactly one print: a lost listener would give 0, a doubled
  // one 2.
  engine_.Step();
  skeleton->SetAnimation(0, "run_glock_attack", false);
  engine_.RunFrames(4);
  EXPECT_EQ(CountNamed("Footprint"), 1);
}

TEST_F(SceneEffects, UpdateScreenSignsAppearThenIdleEachTimeItOpens) {
  auto* panel = GameObject::Create("Update");
  panel->SetActive(false);
  std::vector<engine::Ref<engine::SkeletonAnimation>> signs;
  for (int i = 0; i < 2; ++i) {
    signs.push_back(GameObject::Create("Sign", &panel->transform())
                        ->AddComponent<engine::SkeletonAnimation>(
                            [](engine::SkeletonAnimation& s) { s.skeletonName = "sign"; }));
  }
  panel->AddComponent<UpdateScreen>([&](UpdateScreen& u) { u.signs = signs; });
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    panel->SetActive(true);
    for (const auto& sign : signs) {
      EXPECT_EQ(sign->Current(0).name, "appear");
      EXPECT_FALSE(sign->Current(0).loop);
      EXPECT_EQ(sign->Queued(0), (std::vector<std::string_view>{"idle"}));
    }
    // 30 frames of 0.125 s are 3.75 s, long enough for the appear animation to end and the queued
    // idle to take over. The second round then shows that reopening starts from appear again.
    engine_.RunFrames(30);
    for (const auto& sign : signs) EXPECT_EQ(sign->Current(0).name, "idle");
    panel->SetActive(false);
  }
}

}  // namespace
