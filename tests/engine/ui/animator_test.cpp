/*
 * Checks how an Animator drives its object and a child through the states of a controller loaded
 * from JSON, and how such controllers are loaded or refused. The fixture puts the banner
 * controller into a registry reached by static calls, builds a Banner with a Glow child, and steps
 * an engine at 0.1 s a frame. The first step after Play shows the state at its start time and only
 * later steps add time, so at normal time scale n steps show (n - 1) x 0.1 s. The last two tests
 * call the loader directly.
 */
#include "engine/ui/animator.h"

#include "tests/engine/ui/ui_fixture.h"

#include "engine/core/log.h"
#include "engine/ui/animator_controllers.h"
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::ui {
namespace {

// A banner that slides up 100 units in 1 s and then holds; a star that pulses in a
// 0.4 s loop; a drop that fades a child and hands over to the idle state.
constexpr const char* kBannerJson = R"({
  "name": "Banner",
  "default": "Base Layer.Idle",
  "states": [
    {"name": "Base Layer.Idle", "duration": 1, "loop": true},
    {"name": "Base Layer.Completed", "duration": 1,
     "tracks": [{"property": "position", "keys": [[0, 0, 0], [1, 0, 100]]}]},
    {"name": "Base Layer.Pulse", "duration": 0.4, "loop": true,
     "tracks": [{"property": "scale", "keys": [[0, 1, 1], [0.2, 2, 2], [0.4, 1, 1]]}]},
    {"name": "Base Layer.Drop", "duration": 0.5, "next": "Base Layer.Idle",
     "tracks": [{"target": "Glow", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
                {"property": "rotation", "keys": [[0, 0], [0.5, 90]]}]}
  ]
})";

struct AnimatorTest : ::testing::Test {
  Engine engine{test::FixedScreen(1080, 1920, 0.1)};
  GameObject* banner = nullptr;
  GameObject* glow = nullptr;
  Animator* animator = nullptr;

  void SetUp() override {
    // The registry is static and outlives a single test, so it is emptied before and after each
    // one; otherwise a controller left by one test could be found by the next.
    AnimatorControllers::Clear();
    // A fatal failure here makes gtest skip the test body, so no test runs with the null pointers
    // below.
    ASSERT_TRUE(AnimatorControllers::LoadJson(kBannerJson, "banner.json"));
    banner = GameObject::Create("Banner");
    // A start position other than zero tells an offset from an absolute value: the track's y of
    // 100 must end at 110, not at 100.
    banner->transform().SetLocalPosition({5, 10, 0});
    glow = GameObject::Create("Glow", &banner->transform());
    glow->AddComponent<CanvasGroup>();
    animator = banner->AddComponent<Animator>([](Animator& a) { a.controller = "Banner"; });
  }
  void TearDown() override { AnimatorControllers::Clear(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  float Y() const { return banner->transform().localPosition().y; }
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
  engine.Step();
  EXPECT_EQ(animator->currentStateName(), "Base Layer.Idle");
}

TEST_F(AnimatorTest, PlayRunsFromTheStartAndHoldsTheEnd) {
  engine.Step();
  ASSERT_TRUE(animator->Play("Base Layer.Completed"));
  engine.Step();  // shown at its start in the frame it was played
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
  EXPECT_FLOAT_EQ(Y(), 10);
  // Five more frames make 0.5 s of the 1 s state: half of the 100 units on top of the 10 the
  // banner started from.
  Frames(5);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(Y(), 60, 1e-3f);
  // The clock would reach 1.2 s here; a state without loop or next stops at normalized time 1 and
  // keeps its last offset.
  Frames(7);
  EXPECT_TRUE(animator->isFinished());
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1);
  EXPECT_NEAR(Y(), 110, 1e-3f);
  // Playing it again restarts it from its start, not from where it ended.
  animator->Play("Base Layer.Completed");
  // The old offset of 100 has to come off as the state restarts, or Y would read 110 or more
  // instead of 10.
  engine.Step();
  EXPECT_NEAR(Y(), 10, 1e-3f);
  EXPECT_FALSE(animator->isFinished());
}

TEST_F(AnimatorTest, OffsetIsRelativeToWhereOtherCodePutTheObject) {
  animator->Play("Base Layer.Completed");
  Frames(6);  // half-way: +50
  // The new position is taken to include the +50 already applied, so the base becomes 500 - 50 =
  // 450. The end of the track then gives 450 + 100 = 550, and Idle gives back 450.
  banner->transform().SetLocalPosition({0, 500, 0});
  Frames(5);  // to the end: +50 more
  EXPECT_NEAR(Y(), 550, 1e-3f);
  // A state that does not move the object hands it back without the offset.
  animator->Play("Base Layer.Idle");
  engine.Step();
  EXPECT_NEAR(Y(), 450, 1e-3f);
}

TEST_F(AnimatorTest, LoopingStateWrapsAndKeepsCounting) {
  animator->Play("Pulse");  // the layer's own name may be left out
  engine.Step();
  Frames(2);  // 0.2 s: the peak
  EXPECT_NEAR(banner->transform().localScale().x, 2, 1e-4f);
  // 0.5 s / 0.4 s = 1.25 rounds. The keys are read at the wrapped time of 0.1 s, half-way from
  // scale 1 to scale 2, hence 1.5, while normalizedTime keeps the whole rounds.
  Frames(3);  // 0.5 s: a quarter into the second round
  EXPECT_NEAR(animator->normalizedTime(), 1.25f, 1e-4f);
  EXPECT_NEAR(banner->transform().localScale().x, 1.5f, 1e-4f);
  EXPECT_FALSE(animator->isFinished());
  animator->Play("Base Layer.Idle");
  // Idle has no scale track, so this step must put the scale back to what it was before Pulse.
  engine.Step();
  EXPECT_EQ(banner->transform().localScale(), Vector3::one());
}

TEST_F(AnimatorTest, OnceStateGoesOnToItsNextStateAndRestoresWhatItMoved) {
  animator->Play("Base Layer.Drop");
  // At 0.2 s of 0.5 s both tracks are 40 % through: alpha 1 - 0.4 = 0.6 on the child, rotation 0.4
  // x 90 = 36 on the banner itself.
  Frames(3);  // 0.2 s
  EXPECT_NEAR(glow->GetComponent<CanvasGroup>()->alpha, 0.6f, 1e-4f);
  EXPECT_NEAR(banner->transform().localRotation(), 36, 1e-3f);
  // Drop ends at 0.5 s and the remaining 0.1 s is carried into Idle, not lost at the change. Idle
  // lasts 1 s, so its normalized time is 0.1, and both tracked values are back at their starting
  // ones.
  Frames(4);  // 0.6 s: 0.1 s into Idle
  EXPECT_EQ(animator->currentStateName(), "Base Layer.Idle");
  EXPECT_NEAR(animator->normalizedTime(), 0.1f, 1e-4f);
  EXPECT_NEAR(banner->transform().localRotation(), 0, 1e-3f);
  EXPECT_FLOAT_EQ(glow->GetComponent<CanvasGroup>()->alpha, 1);
}

TEST_F(AnimatorTest, UnknownStateFailsSoftAndKeepsTheCurrentOne) {
  animator->Play("Base Layer.Completed");
  Frames(3);
  // No frame runs between this reading and the last check, so any difference would come from the
  // refused Play calls.
  const float before = animator->normalizedTime();
  LogCapture capture;
  EXPECT_FALSE(animator->Play("Base Layer.NoSuchState"));
  EXPECT_FALSE(
      animator->Play("Completed", /*layer=*/3));  // no such layer: looked up on the first, wrong layer
  EXPECT_TRUE(
      capture.Contains(LogLevel::Warning,
                       "Animator on Banner: controller \"Banner\" has no state \"Base Layer.NoSuchState\"; "
                       "stays in \"Base Layer.Completed\""));
  EXPECT_EQ(animator->currentStateName(), "Base Layer.Completed");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), before);
}

TEST_F(AnimatorTest, MissingControllerFailsSoft) {
  // The name is changed after the component was set up with a valid one, so Play must go by the
  // current name and not by a controller found earlier.
  animator->controller = "Nobody";
  LogCapture capture;
  EXPECT_FALSE(animator->Play("Base Layer.Completed"));
  EXPECT_TRUE(capture.AnyLineHas("no controller named \"Nobody\""));
  Frames(2);
  EXPECT_EQ(animator->currentStateName(), "");
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhileTheGameIsPaused) {
  // At time scale 0 frames still run but scaled time stands still, so the state stays at its
  // start.
  engine.SetTimeScale(0);
  animator->Play("Base Layer.Completed");
  Frames(4);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
  animator->useUnscaledTime = true;
  // The state has already been shown at its start, so both of these frames count: 2 x 0.1 s of 1
  // s.
  Frames(2);
  EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, PlayAtANormalizedTime) {
  animator->Play("Base Layer.Completed", 0, 0.75f);
  // The first frame shows the requested time without adding to it: 10 + 0.75 x 100 = 85.
  engine.Step();
  EXPECT_NEAR(Y(), 85, 1e-3f);
}

TEST(AnimatorControllers, MalformedControllersAreRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {"{", "is not valid JSON"},
      {R"({"states": []})", "\"name\" must be a non-empty string"},
      {R"({"name": "c", "states": [{"name": "Completed", "duration": 1}]})", "must be \"<layer>.<state>\""},
      {R"({"name": "c", "states": [{"name": "L.S", "duration": 0}]})", "positive number of seconds"},
      {R"({"name": "c", "states": [{"name": "L.S", "duration": 1, "next": "L.T"}]})", "does not exist"},
      {R"({"name": "c", "states": [{"name": "L.S", "duration": 1,
          "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]})",
       "unknown property \"colour\""},
      {R"({"name": "c", "states": [{"name": "L.S", "duration": 1,
          "tracks": [{"property": "position", "keys": [[0, 1]]}]}]})",
       "array of 3 numbers"},
      {R"({"name": "c", "states": [{"name": "L.S", "duration": 1,
          "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.1, 0]]}]}]})",
       "key times must ascend"},
      {R"({"name": "c", "states": [{"name": "L.S", "duration": 1}, {"name": "L.S", "duration": 2}]})",
       "appears twice"},
  };
  AnimatorControllers::Clear();
  for (const auto& c : cases) {
    // A fresh capture for each case keeps a message logged for an earlier one from satisfying this
    // one's checks.
    LogCapture capture;
    EXPECT_FALSE(AnimatorControllers::LoadJson(c.json, "test.json")) << c.json;
    EXPECT_TRUE(capture.AnyLineHas(c.reason)) << c.json;
    EXPECT_TRUE(capture.AnyLineHas("test.json")) << c.json;
  }
  // A refused controller must leave nothing behind, even where its name and first state were
  // valid, as in the duplicate case.
  EXPECT_EQ(AnimatorControllers::Find("c"), nullptr);
}

TEST(AnimatorControllers, LoadsEveryJsonFileOfAFolder) {
  const auto dir = std::filesystem::temp_directory_path() / "cooravel_animators_test";
  // Files left by an interrupted run would change the count below, so the folder is built anew.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the folder is read.
  std::ofstream(dir / "banner.json") << kBannerJson;
  std::ofstream(dir / "broken.json") << "{ not json";
  std::ofstream(dir / "notes.txt") << "ignored";
  AnimatorControllers::Clear();
  LogCapture capture;
  // The result counts controllers loaded, not files seen: the broken file is logged and passed
  // over without stopping the rest, and the .txt file is not read.
  EXPECT_EQ(AnimatorControllers::LoadDirectory(dir.string()), 1);
  ASSERT_NE(AnimatorControllers::Find("Banner"), nullptr);
  EXPECT_EQ(AnimatorControllers::Find("Banner")->states.size(), 4u);
  EXPECT_TRUE(capture.AnyLineHas("broken.json is not valid JSON"));
  EXPECT_EQ(AnimatorControllers::LoadDirectory((dir / "missing").string()), 0);
  std::filesystem::remove_all(dir);
  AnimatorControllers::Clear();
}

}  // namespace
}  // namespace engine::ui
