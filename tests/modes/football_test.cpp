// The football mode played headless frame by frame: the throw's arc, the catch window, the
// balance on the head, the end of a game and its best score.

#include "football_fixture.h"

#include "engine/core/object.h"
#include "engine/store/settings_store.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "modes/football_hud.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

engine::Vector3 PointOf(const engine::Ref<engine::GameObject>& node) { return node->transform().position(); }

// The time a throw from s takes to come down through t, from the throw's own formulas.
double FlightTime(engine::Vector3 s, engine::Vector3 t) {
  const double apex = std::max(s.y + 1.0, t.y + 2.5);
  return std::sqrt(2 * (apex - s.y) / Football::g) + std::sqrt(2 * (apex - t.y) / Football::g);
}

std::string BestScoreLine() {
  auto* text = engine::Engine::Current().FindByPath("Canvas/Hud/BestScore", false);
  return text ? text->GetComponent<engine::ui::Text>()->text : std::string("(hidden)");
}

TEST_F(FootballTest, TheSceneHoldsEveryAnimationAndBoneTheGameAsksFor) {
  Football& f = Enter();
  ASSERT_GE(f.kicks.size(), 2u);
  ASSERT_GE(f.balances.size(), 1u);
  const engine::SkeletonData& bird = f.bird->state().Data();
  std::vector<std::string> names;
  for (const FootballKick& k : f.kicks) {
    names.push_back(k.idleAnimationName);
    names.insert(names.end(), k.kickAnimationNames.begin(), k.kickAnimationNames.end());
    EXPECT_GT(k.stake, 0);
    for (const auto& point : k.kickPoints) {
      ASSERT_TRUE(point);
      EXPECT_GT(point->transform().position().y, Football::kLostHeight)
          << "a kick point below the line is never reached";
    }
  }
  for (const FootballBalancer& b : f.balances) {
    names.push_back(b.idleAnimationName);
    names.push_back(b.playAnimationName);
    ASSERT_TRUE(b.center && b.top && b.left && b.right);
  }
  for (const std::string& name : names) EXPECT_NE(bird.FindAnimation(name), nullptr) << name;
  EXPECT_GE(f.ball->state().Data().FindBoneIndex("IK_rotate"), 0);
}

TEST_F(FootballTest, TheBallSpinsThroughItsBoneAsItFlies) {
  Football& f = Enter();
  f.KickTask(0);
  engine_.RunFrames(2);
  const engine::Bone* bone = f.ball->skeleton().FindBone("IK_rotate");
  ASSERT_NE(bone, nullptr);
  ASSERT_GT(std::fabs(f.GetBallAngularVelocity()), 1.0f);
  const float before = bone->rotation;
  engine_.RunFrames(10);
  const float turned =
      std::remainder(bone->rotation - before - f.GetBallAngularVelocity() * 10 * kDt, 360.0f);
  EXPECT_NEAR(turned, 0, 0.5f) << "spin " << f.GetBallAngularVelocity();
}

TEST_F(FootballTest, LeftAloneTheBallPassesTheKickPointWhenTheFormulasSayAndIsLostBelowTheLine) {
  Football& f = Enter();
  const engine::Vector3 start = f.GetBallPosition();
  f.KickTask(0);  // a fresh throw from where the ball is now, to a low kick point
  const engine::Vector3 target = PointOf(f.kicks[0].kickPoints[static_cast<size_t>(f.GetKickSide())]);
  EXPECT_EQ(f.GetTarget(), target);

  // The throw moves the ball in the frame it starts, so n steps later it has flown n + 1 frames.
  const int steps = FramesUntilBallBelow(target.y);
  ASSERT_GT(steps, 0);
  EXPECT_NEAR((steps + 1) * kDt, FlightTime(start, target), 2 * kDt);
  // Where it went through the kick point's height: at the kick point, give or take a frame's flight.
  EXPECT_NEAR(f.GetBallPosition().x, target.x, std::fabs(f.GetBallVelocity().x) * 2 * kDt + 0.01f);
  EXPECT_EQ(f.GetState(), FS_WaitingForKick);

  // Falling on, the game ends in the first frame the ball is below the line, not before.
  float previous = f.GetBallPosition().y;
  for (int i = 0; i < 120 && f.GetState() == FS_WaitingForKick; ++i) {
    previous = f.GetBallPosition().y;
    engine_.Step();
  }
  ASSERT_EQ(f.GetState(), FS_BallDropped);
  EXPECT_GE(previous, Football::kLostHeight);
  EXPECT_LT(f.GetBallPosition().y, Football::kLostHeight);
  EXPECT_EQ(f.GetScore(), 0);

  // It bounces for two seconds on the ground line and never sinks through it; then a new game.
  float lowest = f.GetBallPosition().y;
  for (int i = 0; i < 110; ++i) {
    engine_.Step();
    lowest = std::min(lowest, f.GetBallPosition().y);
  }
  EXPECT_GE(lowest, Football::kBounceHeight - 0.01f);
  const uint64_t game = f.instanceId();
  EXPECT_EQ(Football::Instance()->instanceId(), game) << "the drop lasts two seconds";
  engine_.RunFrames(15);
  ASSERT_NE(Football::Instance(), nullptr);
  EXPECT_NE(Football::Instance()->instanceId(), game) << "the scene was not loaded again after the drop";
  EXPECT_NE(Football::Instance()->GetState(), FS_BallDropped);
}

TEST_F(FootballTest, AKickOnTheWrongSideNeverCatches) {
  Football& f = Enter();
  f.KickTask(0);
  const int wrong = 1 - f.GetKickSide();
  // Kicks on the wrong side all the way down, every few frames, the kick animation each time.
  for (int i = 0; i < 200 && f.GetState() == FS_WaitingForKick; ++i) {
    if (i % 3 == 0) {
      Press(SideKey(wrong));
      EXPECT_EQ(f.bird->Current(0).name, f.kicks[0].kickAnimationNames[static_cast<size_t>(wrong)]);
    } else {
      engine_.Step();
    }
  }
  EXPECT_EQ(f.GetState(), FS_BallDropped);
  EXPECT_EQ(f.GetScore(), 0);
}

// Frames from the kick to the frame in which the ball comes down through the kick point, and
// whether the kick catches: the window opens 0.05 s after the tap and stays 0.25 s.
struct CatchCase {
  int framesBeforeCrossing;  // negative: after the ball went through
  bool caught;
};

class FootballCatchWindow : public FootballTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(FootballCatchWindow, OnlyACrossingInsideTheWindowCatches) {
  // A dry run of the same seeded throw finds the frame of the crossing.
  Football& dry = Enter();
  dry.KickTask(0);
  const float height = PointOf(dry.kicks[0].kickPoints[static_cast<size_t>(dry.GetKickSide())]).y;
  const int crossing = FramesUntilBallBelow(height);
  ASSERT_GT(crossing, 30);

  Football& f = Enter();
  f.KickTask(0);
  const int kickAt = crossing - GetParam().framesBeforeCrossing;
  engine_.RunFrames(kickAt - 1);
  Press(SideKey(f.GetKickSide()));
  for (int i = 0; i < 120 && f.GetScore() == 0 && f.GetState() != FS_BallDropped; ++i) engine_.Step();
  if (GetParam().caught) {
    EXPECT_EQ(f.GetScore(), f.kicks[0].stake);
    EXPECT_NE(f.GetState(), FS_BallDropped);
  } else {
    EXPECT_EQ(f.GetScore(), 0);
    EXPECT_EQ(f.GetState(), FS_BallDropped);
  }
}

INSTANTIATE_TEST_SUITE_P(Football, FootballCatchWindow,
                         ::testing::Values(CatchCase{6, true},     // 0.1 s ahead
                                           CatchCase{18, true},    // 0.3 s ahead: the end of the window
                                           CatchCase{21, false},   // too early: the window closed first
                                           CatchCase{2, false},    // too late: the window opens after it
                                           CatchCase{-3, false}),  // the ball already went through
                         [](const ::testing::TestParamInfo<CatchCase>& param) {
                           const int n = param.param.framesBeforeCrossing;
                           return (n < 0 ? "After" + std::to_string(-n) : "Before" + std::to_string(n)) +
                                  "Frames";
                         });

// Lands the ball on the head and runs until the balance begins.
void StartBalance(engine::Engine& engine) {
  Football& f = *Football::Instance();
  f.BalanceTask(0);
  for (int i = 0; i < 200 && f.GetState() == FS_WaitingForBalance; ++i) engine.Step();
  ASSERT_EQ(f.GetState(), FS_Balance);
}

TEST_F(FootballTest, LeftAloneTheBallRollsOffTheHeadWhenTheRollFormulaSays) {
  for (const int32_t seed : {3, 19, 40}) {
    Football& f = Enter(seed);
    StartBalance(engine_);
    const float v0 = f.GetBalanceVelocity();
    ASSERT_GE(std::fabs(v0), 0.1f);
    ASSERT_LE(std::fabs(v0), 0.5f);
    EXPECT_EQ(f.GetBallPosition(), PointOf(f.balances[0].top));
    // p'' = 5 p from p = 0 at speed v0: p = v0 / sqrt(5) sinh(sqrt(5) t) reaches 1 at this time.
    const double expected = std::asinh(std::sqrt(5.0) / std::fabs(v0)) / std::sqrt(5.0);
    int frames = 0;
    while (f.GetState() == FS_Balance && frames < 400) {
      engine_.Step();
      ++frames;
    }
    ASSERT_EQ(f.GetState(), FS_BallDropped) << "seed " << seed;
    EXPECT_NEAR(frames * kDt, expected, 3 * kDt) << "seed " << seed;
    // Off on the side it was rolling to, and flying on the way it rolled.
    const float side = f.GetBallPosition().x - PointOf(f.balances[0].center).x;
    EXPECT_GT(side * v0, 0) << "seed " << seed;
    EXPECT_GT(f.GetBallVelocity().x * v0, 0) << "seed " << seed;
  }
}

TEST_F(FootballTest, LeaningAgainstTheRollKeepsTheBallThreeSecondsAndScoresTheBalance) {
  Football& f = Enter();
  StartBalance(engine_);
  int frames = 0;
  while (f.GetState() == FS_Balance && frames < 400) {
    BotFrame();
    ++frames;
  }
  EXPECT_NE(f.GetState(), FS_BallDropped);
  EXPECT_NEAR(frames * kDt, Football::kBalanceLength, 2 * kDt);
  EXPECT_EQ(f.GetScore(), f.balances[0].stake);
}

TEST_F(FootballTest, TheLeanPushesTheBallTheWayTheBirdLeansAndTheLeanAnimationFollows) {
  Football& f = Enter();
  StartBalance(engine_);
  const float v0 = f.GetBalanceVelocity();
  const engine::Key with = v0 > 0 ? engine::Key::Right : engine::Key::Left;
  engine_.input().QueueKeyDown(with);
  int frames = 0;
  while (f.GetState() == FS_Balance && frames < 400) {
    engine_.Step();
    ++frames;
    if (f.GetState() != FS_Balance) break;
    // The lean's animation is held at the time that shows the lean: 0 fully left, its end fully right.
    const engine::TrackEntry lean = f.bird->state().GetCurrent(0);
    ASSERT_EQ(lean.AnimationName(), f.balances[0].playAnimationName);
    EXPECT_NEAR(lean.TrackTime(), (f.GetBirdLean() + 1) / 2 * lean.GetAnimation()->duration, 1e-4f);
  }
  engine_.input().QueueKeyUp(with);
  ASSERT_EQ(f.GetState(), FS_BallDropped);
  EXPECT_EQ(std::fabs(f.GetBirdLean()), 1.0f);
  const double unaided = std::asinh(std::sqrt(5.0) / std::fabs(v0)) / std::sqrt(5.0);
  EXPECT_LT(frames * kDt, unaided) << "leaning with the roll must drop the ball sooner than no lean";
}

TEST_F(FootballTest, AStoppedClockLeavesTheBalancedBallsSpeedFinite) {
  Football& f = Enter();
  StartBalance(engine_);
  engine_.RunFrames(5);
  const engine::Vector3 before = f.GetBallVelocity();
  engine_.SetTimeScale(0);
  engine_.RunFrames(10);
  EXPECT_EQ(f.GetBallVelocity(), before);
  EXPECT_EQ(f.GetState(), FS_Balance);
  engine_.SetTimeScale(1);
  for (int i = 0; i < 400 && f.GetState() == FS_Balance; ++i) engine_.Step();
  ASSERT_EQ(f.GetState(), FS_BallDropped);
  engine_.RunFrames(30);
  EXPECT_TRUE(std::isfinite(f.GetBallPosition().x) && std::isfinite(f.GetBallPosition().y));
  EXPECT_GE(f.GetBallPosition().y, Football::kBounceHeight - 0.01f);
}

TEST_F(FootballTest, TheFirstMoveAddsNothingAndEachTaskAddsItsStakeWhenTheNextBegins) {
  Football& f = Enter();
  EXPECT_EQ(f.GetScore(), 0);
  f.KickTask(1);
  EXPECT_EQ(f.GetStakeScore(), f.kicks[1].stake);
  EXPECT_EQ(f.GetScore(), 0);
  f.NextMove();
  EXPECT_EQ(f.GetScore(), f.kicks[1].stake);
}

TEST_F(FootballTest, TheBotPlaysAGameToItsEndAndTheDisplayFollowsIt) {
  Football& f = Enter();
  bool sawScore = false;
  // The bot plays until it has 12 points, then stops and lets the ball fall.
  for (int i = 0; i < 60 * 120 && f.GetState() != FS_BallDropped; ++i) {
    if (f.GetScore() < 12) {
      BotFrame();
    } else {
      engine_.Step();
    }
    const bool gauge = engine_.FindByPath("Canvas/Hud/BalanceHolder", false) != nullptr;
    const bool score = engine_.FindByPath("Canvas/Hud/Score", false) != nullptr;
    EXPECT_NE(gauge, score) << "the gauge shows while balancing, the score otherwise";
    EXPECT_EQ(gauge, f.GetState() == FS_Balance);
    sawScore |= score;
  }
  ASSERT_EQ(f.GetState(), FS_BallDropped);
  EXPECT_GE(f.GetScore(), 12);
  EXPECT_TRUE(sawScore);
  const auto* scoreText = engine_.FindByPath("Canvas/Hud/Score", false)->GetComponent<engine::ui::Text>();
  EXPECT_EQ(scoreText->text, std::to_string(f.GetScore()));
  EXPECT_EQ(BestScoreLine(), "new record");
  EXPECT_EQ(saved::Get(saved::footballScore), f.GetScore());
}

TEST_F(FootballTest, EscapeAndTheHomeButtonLeaveForTheStartScreen) {
  for (const bool useButton : {false, true}) {
    Football& f = Enter();
    f.KickTask(0);
    if (useButton) {
      ASSERT_TRUE(engine::ui::PointerDispatcher::Click(engine_.FindByPath("Canvas/Home", false)));
      engine_.Step();
    } else {
      Press(engine::Key::Escape);
    }
    engine_.RunFrames(3);
    EXPECT_EQ(engine_.activeSceneName(), "Scene1") << (useButton ? "home button" : "Escape");
    ASSERT_NE(Gameplay::Instance(), nullptr);
    engine_.RunFrames(30);
    EXPECT_NE(engine_.FindByPath("Canvas/StartScreen", false), nullptr);
  }
}

TEST_F(FootballTest, ATapOnTheHomeButtonIsNotAKick) {
  engine::ui::PointerDispatcher pointer(engine_);
  Football& f = Enter();
  f.KickTask(0);
  const engine::Vector2 home = engine_.FindByPath("Canvas/Home", false)
                                   ->GetComponent<engine::ui::RectTransform>()
                                   ->screenRect()
                                   .center();
  ASSERT_LT(home.x, engine_.screenWidth() / 2.0f) << "the test wants the button on the left half";
  engine_.input().QueuePointerDown(home);
  engine_.Step();
  EXPECT_EQ(f.bird->Current(0).name, f.kicks[0].idleAnimationName);
  // Released off the button (so it does not leave the scene), and the same tap beside it kicks left.
  const engine::Vector2 beside{home.x, home.y - 400};
  engine_.input().QueuePointerUp(beside);
  engine_.Step();
  ASSERT_EQ(engine_.activeSceneName(), "Football");
  engine_.input().QueuePointerDown(beside);
  engine_.Step();
  EXPECT_EQ(f.bird->Current(0).name, f.kicks[0].kickAnimationNames[0]);
}

// Plays a game by the bot to `points` and lets it end; the score it ended with.
int32_t PlayTo(engine::Engine& engine, int32_t points, const std::function<void()>& botFrame) {
  Football& f = *Football::Instance();
  for (int i = 0; i < 60 * 120 && f.GetState() != FS_BallDropped; ++i) {
    if (f.GetScore() < points) {
      botFrame();
    } else {
      engine.Step();
    }
  }
  return f.GetState() == FS_BallDropped ? f.GetScore() : -1;
}

class FootballRecordTest : public FootballTest {
 protected:
  static std::filesystem::path File() {
    static const std::filesystem::path dir = [] {
      std::string pattern = (std::filesystem::temp_directory_path() / "cooravel-football-XXXXXX").string();
      return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    return dir / "settings.sqlite";
  }
  FootballRecordTest() : FootballTest(engine::SettingsStore::Open(File())) {}
  ~FootballRecordTest() override { std::filesystem::remove_all(File().parent_path()); }
};

TEST_F(FootballRecordTest, AnEqualScoreIsNotARecordAndAHigherOneIsOnDiskAtOnce) {
  // The same seeded game twice: once to learn its score, once against stored bests around it.
  Enter();
  const int32_t played = PlayTo(engine_, 4, [this] { BotFrame(); });
  ASSERT_GT(played, 0);

  saved::Set(saved::footballScore, played);
  saved::WriteToDisk();
  Enter();
  EXPECT_EQ(PlayTo(engine_, 4, [this] { BotFrame(); }), played);
  EXPECT_EQ(BestScoreLine(), "best: " + std::to_string(played));
  EXPECT_EQ(saved::Get(saved::footballScore), played);

  saved::Set(saved::footballScore, played - 1);
  saved::WriteToDisk();
  Enter();
  EXPECT_EQ(PlayTo(engine_, 4, [this] { BotFrame(); }), played);
  EXPECT_EQ(BestScoreLine(), "new record");
  // Read from the file by a second store while the game's own is still open, as after a kill.
  auto other = engine::SettingsStore::Open(File());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetInt(saved::footballScore.name, -1), played);
}

}  // namespace
