/*
 * Drives SkeletonAnimation through a real Engine with data from the content library: queued
 * animations, a zero time scale, a forced re-initialise and an unknown skeleton name. The library
 * is loaded once and shared by the tests, while the engine and the data provider are set up anew
 * for each.
 */
#include "engine/anim/skeleton_animation.h"

#include "content/skeletons/skeleton_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = new content::SkeletonLibrary();
    library->LoadAll(content::SkeletonLibrary::DefaultDirectory());
  }
  static void TearDownTestSuite() { delete library; }
  void SetUp() override {
    SkeletonAnimation::SetDataProvider([](std::string_view name) { return library->Find(name); });
  }
  // The provider reads library, so it is cleared after each test, before the suite deletes what it
  // points at.
  void TearDown() override { SkeletonAnimation::SetDataProvider(nullptr); }
  static EngineOptions Fixed() {
    EngineOptions o;
    o.fixedDeltaTime = 0.1;
    return o;
  }
  static inline content::SkeletonLibrary* library = nullptr;
  Engine engine{Fixed()};
};

TEST_F(SkeletonAnimationTest, PlaysQueuedAnimationsOnGameTime) {
  auto* bird = GameObject::Create("bird")->AddComponent<SkeletonAnimation>([](SkeletonAnimation& s) {
    s.skeletonName = "bird";
    s.initialSkin = "pigeon";
  });
  ASSERT_TRUE(bird->valid());
  bird->state().SetAnimation(1, "jump", false);
  bird->state().AddAnimation(1, "run", true, 0);
  bird->ApplyNow();
  // No frame has run yet, so the queued run cannot have taken over.
  EXPECT_EQ(bird->CurrentAnimation(1), "jump");
  engine.RunFrames(40);  // 4 s: the jump is long over
  EXPECT_EQ(bird->CurrentAnimation(1), "run");
  EXPECT_EQ(bird->skeleton().SkinName(), "pigeon");
}

TEST_F(SkeletonAnimationTest, TimeScaleZeroFreezesAndResetClearsTracks) {
  auto* s = GameObject::Create("star")->AddComponent<SkeletonAnimation>([](SkeletonAnimation& a) {
    a.skeletonName = "bird";
    a.timeScale = 0;
  });
  TrackEntry e = s->state().SetAnimation(0, "run", true);
  engine.RunFrames(5);
  // Five frames are 0.5 s of game time, yet the track has not moved.
  EXPECT_FLOAT_EQ(e.TrackTime(), 0);
  s->Initialize(true);
  EXPECT_EQ(s->CurrentAnimation(0), "");
}

TEST_F(SkeletonAnimationTest, MissingSkeletonWarnsAndStillWorks) {
  // Made before the component, so that a warning logged during its creation is caught too.
  LogCapture log;
  auto* s = GameObject::Create("ghost")->AddComponent<SkeletonAnimation>(
      [](SkeletonAnimation& a) { a.skeletonName = "no_such_rig"; });
  EXPECT_TRUE(s->valid());
  EXPECT_FALSE(s->state().SetAnimation(0, "run", true));
  engine.RunFrames(2);
  EXPECT_TRUE(log.AnyLineHas("no_such_rig"));
}

}  // namespace
}  // namespace engine
