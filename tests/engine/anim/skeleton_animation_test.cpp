/*
 * Drives the SkeletonAnimation component through a real engine whose frames last a fixed 0.1 s, so
 * frame counts convert directly to animation time. Components get their rig by name from a
 * provider that SetUp installs and TearDown removes. By default it looks in a library shared by
 * the suite; the last test replaces it with the tiny rig to get exact angles.
 */
#include "engine/anim/skeleton_animation.h"

#include "tests/engine/anim/rig_fixture.h"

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
    // The lambda needs no capture because the library is static. The provider belongs to the class
    // and not to one component, so TearDown has to clear it for whatever runs next.
    SkeletonAnimation::SetDataProvider([](std::string_view name) { return library->Find(name); });
  }
  void TearDown() override { SkeletonAnimation::SetDataProvider(nullptr); }
  static EngineOptions Fixed() {
    EngineOptions o;
    o.fixedDeltaTime = 0.1;
    return o;
  }
  static inline content::SkeletonLibrary* library = nullptr;
  // A new engine for each test. As a member it is built before SetUp and destroyed after TearDown,
  // so it outlives the local variables of the test body.
  Engine engine{Fixed()};
};

TEST_F(SkeletonAnimationTest, PlaysQueuedAnimationsOnGameTime) {
  // The callback sets the fields as part of AddComponent, so the rig is ready for use as soon as
  // the call returns.
  auto* bird = GameObject::Create("bird")->AddComponent<SkeletonAnimation>([](SkeletonAnimation& s) {
    s.skeletonName = "bird";
    s.initialSkin = "pigeon";
  });
  ASSERT_TRUE(bird->valid());
  bird->state().SetAnimation(1, "jump", false);
  bird->state().AddAnimation(1, "run", true, 0);
  bird->ApplyNow();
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
  // Five frames are 0.5 s of engine time, but a scale of 0 lets none of it reach the track.
  EXPECT_FLOAT_EQ(e.TrackTime(), 0);
  s->Initialize(true);
  EXPECT_EQ(s->CurrentAnimation(0), "");
}

TEST_F(SkeletonAnimationTest, MissingSkeletonWarnsAndStillWorks) {
  // Capturing starts before the component exists, so a warning given while it is being created is
  // caught too.
  LogCapture log;
  auto* s = GameObject::Create("ghost")->AddComponent<SkeletonAnimation>(
      [](SkeletonAnimation& a) { a.skeletonName = "no_such_rig"; });
  EXPECT_TRUE(s->valid());
  EXPECT_FALSE(s->state().SetAnimation(0, "run", true));
  engine.RunFrames(2);
  EXPECT_TRUE(log.AnyLineHas("no_such_rig"));
}

// A rig whose one-shot has ended shows a pose that time cannot change; it is posed again only
// after something changes it through the component.
TEST_F(SkeletonAnimationTest, ASettledPoseIsHeldUntilTheRigIsChanged) {
  // Static because the component holds on to this data until the engine goes, which is after the
  // test body has ended; a local rig would be freed too early.
  static const std::unique_ptr<SkeletonData> tiny = anim_test::LoadRig();
  SkeletonAnimation::SetDataProvider([](std::string_view) { return tiny.get(); });
  auto* rig = GameObject::Create("rig")->AddComponent<SkeletonAnimation>([](SkeletonAnimation& a) {
    a.skeletonName = "tiny";
    a.startingAnimation = "turn";  // 1 s, the body from 0 to 90 degrees
    a.startingLoop = false;
  });
  // Reads through the const accessor on purpose. Asking for the skeleton through the non-const one
  // counts as a change, so the check itself would cause the rig to be posed again.
  const auto bodyTurn = [rig] { return std::as_const(*rig).skeleton().FindBone("body")->WorldRotation(); };
  engine.RunFrames(5);
  EXPECT_NEAR(bodyTurn(), 45, 1e-3) << "still playing: posed every frame";
  engine.RunFrames(20);
  EXPECT_NEAR(bodyTurn(), 90, 1e-3);

  // Moved behind the component's back, the bone is not put back: nothing poses a settled rig.
  Bone* body = const_cast<Bone*>(std::as_const(*rig).skeleton().FindBone("body"));
  body->rotation = 30;
  engine.Step();
  EXPECT_EQ(body->rotation, 30) << "a settled rig was posed again";
  // The world rotation still reads 90 although the bone was set to 30, because it is only worked
  // out again when the rig is posed.
  EXPECT_NEAR(bodyTurn(), 90, 1e-3);

  // Any change through the component poses it again, in the next frame.
  rig->skeleton().scale = {-1, 1};
  engine.Step();
  EXPECT_NEAR(std::as_const(*rig).skeleton().FindBone("body")->b, 1, 1e-3) << "the held end pose, mirrored";
  // Mirroring turns an angle into 180 minus that angle, and 180 - 90 is 90 again. The rotation
  // alone could not show the flip, which is why another value is checked first.
  EXPECT_NEAR(bodyTurn(), 90, 1e-3);
  rig->SetAnimation(0, "short", false);
  engine.Step();
  EXPECT_NEAR(bodyTurn(), 170, 1e-3) << "10 degrees, mirrored";
}

}  // namespace
}  // namespace engine
